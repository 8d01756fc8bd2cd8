// Stepping aside for full-screen programs: while the foreground window of another program covers
// the monitor the character is on (a game, a film, a presentation), the character and its
// balloon are hidden, the animation and its sound are held, and nothing is drawn or read back;
// they come back when that window leaves the front. A timer looks twice a second, only while the
// switch is on.
#pragma once

#include <windows.h>

class NimbetViewer;

inline constexpr UINT_PTR kFullScreenTimer = 0x4E46;

// With each character window: applies the setting. Stopping, after the balloon is gone, releases
// the hold, so the next window starts as every window does.
void StartFullScreenWatch(NimbetViewer& viewer);
void StopFullScreenWatch(NimbetViewer& viewer);

// The tray item: switches stepping aside over.
void ToggleHideForFullScreen(NimbetViewer& viewer);

void OnFullScreenTimer(NimbetViewer& viewer);
