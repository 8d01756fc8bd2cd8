/*
 * Connects the scene's feed to the character window and its tray menu. The tray command and the
 * first fetch use the scene origin, whose failures are shown in a message box; dropped text goes
 * through the reader's drop path instead.
 */
#include "app/feed_commands_win32.h"

#include <string>

#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"
#include "win32/text_win32.h"

namespace {

constexpr char kFetchFeedItem[] = "RSSサーバへ直ちに接続";

void FetchFeedCommand(int, bool, NimbetViewer& viewer) {
  viewer.feedReader.FetchFeed(viewer.instance, viewer.feedUrl, FetchOrigin::kScene);
}

int FetchDroppedText(const std::string& text, NimbetViewer& viewer) {
  viewer.feedReader.FetchDroppedFeed(viewer.instance, text);
  return 0;
}

}  // namespace

void AddFeedMenuItem(NimbetViewer& viewer) {
  if (viewer.feedUrl.empty()) return;
  viewer.trayMenu.RegisterCommand(ID_FETCH_FEED, FetchFeedCommand, viewer);
  if (HMENU menu = viewer.trayMenu.menu()) {
    AppendMenuW(menu, MF_STRING, ID_FETCH_FEED, WidenShiftJis(kFetchFeedItem).c_str());
  }
}

void StartFeedForWindow(NimbetViewer& viewer) {
  // The drop target is set up before the early return, so a scene without a feed URL still takes
  // dropped URLs.
  viewer.feedReader.StartForWindow(viewer.mainWindow, FetchDroppedText, viewer);
  if (viewer.feedUrl.empty()) return;
  viewer.feedReader.FetchFeed(viewer.instance, viewer.feedUrl, FetchOrigin::kScene);
}
