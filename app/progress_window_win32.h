// The progress window shown while the scene file is read: a small dialog with a progress bar,
// on a thread of its own, that follows the viewer's loading flag and percentage. It shows only
// when reading takes longer than a quarter of a second.
#pragma once

class NimbetViewer;

// Starts the window's thread. It reads only the viewer's screen size (set before this call) and
// its atomic loading flag and progress, and ends within 100 ms after the flag is cleared.
// Returns the thread's handle, null when no thread could start.
void* StartProgressWindow(NimbetViewer& viewer);

// After the flag is cleared: waits up to five seconds for the window to close, serving the
// messages its closing sends to this thread, so that the start-up work after the scene (sound
// decoding loads codecs under Wine's loader lock) cannot hold it on the screen; then closes the
// handle.
void FinishProgressWindow(void* thread);
