// The progress window shown while the scene file is read: a small dialog with a progress bar,
// on a thread of its own, that follows the viewer's loading flag and percentage.
#pragma once

class NimbetViewer;

// Starts the window's thread. It reads only the viewer's screen size (set before this call) and
// its atomic loading flag and progress, and ends within 100 ms after the flag is cleared.
void StartProgressWindow(NimbetViewer& viewer);
