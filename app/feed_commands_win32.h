// The feed in the character window: a text dropped on the window is fetched when it is a feed's
// URL, and a scene with a feed URL gets a tray item that fetches it again. The fetching itself is
// the viewer's FeedReader.
#pragma once

class NimbetViewer;

// For each character window, once its tray menu exists: with a feed URL in the scene, adds the
// tray item "RSSサーバへ直ちに接続" (command 115, which fetches again).
void AddFeedMenuItem(NimbetViewer& viewer);

// For each character window, once it shows: takes drops on the window and, with a feed URL in
// the scene, fetches the feed.
void StartFeedForWindow(NimbetViewer& viewer);
