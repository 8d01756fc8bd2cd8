// The full-screen option of a scene: the resolution of the character window's monitor switched
// to the window's size while the window exists, and the registry's modes restored at its
// teardown.
#pragma once

#include <windows.h>

struct ScreenInfo;

// Only a mode the display reports as possible is applied; otherwise nothing changes.
void EnterFullScreen(const ScreenInfo& screen, HWND window);
void LeaveFullScreen();
