// The full-screen option of a scene: the display's resolution switched to the character
// window's size while the window exists, and the registry's mode restored at its teardown.
#pragma once

struct ScreenInfo;

// Only a mode the display reports as possible is applied; otherwise nothing changes.
void EnterFullScreen(const ScreenInfo& screen);
void LeaveFullScreen();
