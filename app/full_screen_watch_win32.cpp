#include "app/full_screen_watch_win32.h"

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "app/full_screen_check.h"
#include "app/nimbet_viewer_win32.h"
#include "app/playback_win32.h"
#include "win32/monitors_win32.h"
#include "win32/wall_clock_win32.h"

namespace {

constexpr UINT kWatchPeriodMs = 500;

UserState UserStateNow() {
  QUERY_USER_NOTIFICATION_STATE state{};
  if (FAILED(SHQueryUserNotificationState(&state))) return UserState::Other;
  switch (state) {
    case QUNS_RUNNING_D3D_FULL_SCREEN:
      return UserState::Direct3DFullScreen;
    case QUNS_PRESENTATION_MODE:
      return UserState::PresentationMode;
    default:
      return UserState::Other;
  }
}

std::string ClassNameOf(HWND window) {
  char name[64] = {};
  const int length = GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

ForegroundWindow ForegroundNow() {
  ForegroundWindow foreground;
  const HWND window = GetForegroundWindow();
  RECT rect{};
  if (!window || !IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &rect)) {
    return foreground;
  }
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  foreground.shown = true;
  foreground.ownProgram = process == GetCurrentProcessId();
  foreground.shellWindow = window == GetDesktopWindow() || window == GetShellWindow() ||
                           IsShellWindowClass(ClassNameOf(window));
  foreground.area = AreaOf(rect);
  return foreground;
}

// The clock is held and the action's sound stopped as a pause would, without touching the
// playing flag: the user's pause stays the user's, and coming back applies it.
void StepAside(NimbetViewer& viewer) {
  viewer.hiddenForFullScreen = true;
  ActionSequencer& sequencer = viewer.render.sequencer;
  PauseClock(sequencer.clock, WallClockMs());
  viewer.soundTable.Stop(sequencer.soundIndex);
  viewer.balloon.SetSuspended(true);
  ShowWindow(viewer.mainWindow, SW_HIDE);
}

// Undoes the hold of StepAside; what is shown again is the caller's part.
void ReleaseHold(NimbetViewer& viewer) {
  viewer.hiddenForFullScreen = false;
  SetPlaying(viewer, viewer.render.options.playing);
  viewer.balloon.SetSuspended(false);
}

void ComeBack(NimbetViewer& viewer) {
  // Shown without activation: the program the user returns to keeps the keyboard.
  if (viewer.visible) ShowWindow(viewer.mainWindow, SW_SHOWNA);
  ReleaseHold(viewer);
  // A layered window shows no image set while it was hidden.
  viewer.input.forceUpdate = true;
}

ScreenArea CharacterMonitor(const NimbetViewer& viewer) {
  RECT window{};
  GetWindowRect(viewer.mainWindow, &window);
  return MonitorShowing(AreaOf(window));
}

void CheckFullScreen(NimbetViewer& viewer) {
  const bool hide = viewer.settings.hide_for_full_screen &&
                    FullScreenProgramInFront(ForegroundNow(), CharacterMonitor(viewer),
                                             UserStateNow());
  if (hide == viewer.hiddenForFullScreen) return;
  std::fprintf(stderr, hide ? "full screen: a program has the monitor; the character steps aside\n"
                            : "full screen: the character comes back\n");
  hide ? StepAside(viewer) : ComeBack(viewer);
}

void ApplyHideForFullScreen(NimbetViewer& viewer) {
  const bool on = viewer.settings.hide_for_full_screen;
  viewer.trayMenu.SetChecked(ID_HIDE_FOR_FULL_SCREEN, on);
  if (on) {
    SetTimer(viewer.mainWindow, kFullScreenTimer, kWatchPeriodMs, nullptr);
  } else {
    KillTimer(viewer.mainWindow, kFullScreenTimer);
  }
  CheckFullScreen(viewer);
}

}  // namespace

void StartFullScreenWatch(NimbetViewer& viewer) { ApplyHideForFullScreen(viewer); }

void StopFullScreenWatch(NimbetViewer& viewer) {
  KillTimer(viewer.mainWindow, kFullScreenTimer);
  if (viewer.hiddenForFullScreen) ReleaseHold(viewer);
}

void ToggleHideForFullScreen(NimbetViewer& viewer) {
  viewer.settings.hide_for_full_screen = !viewer.settings.hide_for_full_screen;
  ApplyHideForFullScreen(viewer);
}

void OnFullScreenTimer(NimbetViewer& viewer) {
  CheckFullScreen(viewer);
  // The loop that would close an idle sound device sleeps while the character is away.
  if (viewer.hiddenForFullScreen) viewer.soundTable.ReleaseWhenIdle(WallClockMs());
}
