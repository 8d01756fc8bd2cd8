/*
 * Decides from plain values whether a full-screen program has the character's monitor. The shell's
 * state is checked first; otherwise the foreground window must be shown, belong to another
 * program, not be a shell window, and cover the monitor edge by edge.
 */
#include "app/full_screen_check.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Progman and WorkerW draw the desktop's icons and wallpaper; "#32769" is the desktop window
// itself, which Wine's virtual desktop hands out as the foreground window.
constexpr std::array<std::string_view, 5> kShellWindowClasses{
    "Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "#32769"};

// Edges are computed in 64 bits, so adding origin and length cannot overflow int.
std::int64_t End(std::int64_t origin, std::int64_t length) { return origin + length; }

}  // namespace

bool IsShellWindowClass(std::string_view className) {
  return std::find(kShellWindowClasses.begin(), kShellWindowClasses.end(), className) !=
         kShellWindowClasses.end();
}

bool CoversMonitor(ScreenArea window, ScreenArea monitor) {
  // An empty monitor area is never covered, so an unknown monitor hides nothing.
  if (monitor.size.width <= 0 || monitor.size.height <= 0) return false;
  // A window at (-8,-8) sized 1936×1096 covers a monitor at (0,0) of 1920×1080, since -8 ≤ 0,
  // -8+1936 = 1928 ≥ 1920 and -8+1096 = 1088 ≥ 1080.
  return window.origin.x <= monitor.origin.x && window.origin.y <= monitor.origin.y &&
         End(window.origin.x, window.size.width) >= End(monitor.origin.x, monitor.size.width) &&
         End(window.origin.y, window.size.height) >= End(monitor.origin.y, monitor.size.height);
}

bool FullScreenProgramInFront(const ForegroundWindow& foreground, ScreenArea characterMonitor,
                              UserState userState) {
  if (userState == UserState::Direct3DFullScreen || userState == UserState::PresentationMode) {
    return true;
  }
  if (!foreground.shown || foreground.ownProgram || foreground.shellWindow) return false;
  return CoversMonitor(foreground.area, characterMonitor);
}
