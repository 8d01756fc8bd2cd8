// Whether a full-screen program has the monitor the character is on, so that the character steps
// aside for a game, a film or a presentation. The Win32 side gathers the facts; the decision
// is here, where it can be tried with any rectangles.
#pragma once

#include <string_view>

#include "viewer/window_geometry.h"

// What the shell tells of the user's state, where it answers. Its "a full-screen window is in
// front" does not say on which monitor, so it counts as Other: the foreground window's rectangle
// says whether it is the character's.
enum class UserState {
  Other,
  Direct3DFullScreen,  // a program owns the display through Direct3D
  PresentationMode,    // the user asked for no interruptions while presenting
};

// The foreground window: the window the user works in.
struct ForegroundWindow {
  bool shown = false;        // there is one, visible and not minimised
  bool ownProgram = false;   // the character's own program: the balloon, a dialog, a menu
  bool shellWindow = false;  // the desktop or the taskbar, which cover a monitor and are no program
  ScreenArea area;
};

// The desktop's and the taskbar's window classes.
bool IsShellWindowClass(std::string_view className);

// Whether the window's rectangle holds the whole monitor; a window larger than the monitor, as
// full-screen windows with their frames outside it are, holds it too.
bool CoversMonitor(ScreenArea window, ScreenArea monitor);

// A Direct3D full-screen program or presentation mode hide the character on any monitor;
// otherwise a foreground window of another program covering the character's monitor does.
bool FullScreenProgramInFront(const ForegroundWindow& foreground, ScreenArea characterMonitor,
                              UserState userState);
