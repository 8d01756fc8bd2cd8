// The character window's procedure: its life cycle, its position (which the balloon follows),
// painting, the menus, and the input handed on to window_input_win32.h.
#include <windows.h>

#include "app/click_through_win32.h"
#include "app/commands_win32.h"
#include "app/full_screen_watch_win32.h"
#include "app/nimbet_viewer_win32.h"
#include "app/registry_win32.h"
#include "app/tray_icon_win32.h"
#include "app/window_input_win32.h"
#include "win32/window_instance_map_win32.h"

namespace {

// Posted by a mail checker with the count of new mails in wParam.
constexpr UINT kNewMailNotification = WM_USER + 5;

HandleWindowInstanceMap<NimbetViewer>& ViewerWindows() {
  static HandleWindowInstanceMap<NimbetViewer> windows;
  return windows;
}

// Windows ends the program without its window turns finishing: settings the user keeps in the
// registry get the last position and flags now, or they would be lost.
void SaveSettingsAtSessionEnd(NimbetViewer& viewer) {
  CurrentUserRegistry registry;
  SaveKeptSettings(registry, CurrentSettings(viewer));
}

void OnMove(NimbetViewer& viewer, LPARAM lParam) {
  viewer.windowPosition = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  viewer.balloon.FollowCharacter(viewer.windowPosition);
}

// Moved onto a monitor of another scale: the window is made again where it stands, at the new
// scale, so that the character keeps its physical size; while dragged, once the drag ends. The
// system's suggested rectangle is not taken: the drag goes on past it.
void OnDpiChanged(NimbetViewer& viewer, int dpi) {
  if (dpi != viewer.dpi) viewer.runState = Rebuild;
}

// Returns the result when the message must not reach the default procedure.
std::optional<LRESULT> HandleMessage(NimbetViewer& viewer, HWND window, UINT message,
                                     WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(viewer, window);
      break;
    case WM_DESTROY:
      // A window destroyed for a rebuild is replaced; one destroyed any other way ends the run.
      if (viewer.runState != Rebuild) viewer.runState = Quit;
      break;
    case WM_NCDESTROY:
      ViewerWindows().Remove(window);
      break;
    case WM_MOVE:
      OnMove(viewer, lParam);
      break;
    case WM_DPICHANGED:
      OnDpiChanged(viewer, HIWORD(wParam));
      return 0;
    case WM_WINDOWPOSCHANGED:
      // Raised or made always on top: the balloon goes above it again.
      if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) {
        viewer.balloon.KeepAbove();
      }
      break;
    case WM_PAINT:
      DrawFrameNow(viewer);
      break;
    case WM_NCHITTEST:
      return OnHitTest(viewer, lParam);
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
      viewer.input.message = 0;
      break;
    case WM_KEYDOWN:
      OnKeyDown(viewer, wParam);
      break;
    case WM_CHAR:
      OnCharacter(viewer, wParam);
      break;
    case WM_COMMAND:
      if (!viewer.trayMenu.Dispatch(wParam)) viewer.popupMenu.Dispatch(wParam);
      break;
    case WM_INITMENUPOPUP:
      viewer.menuOpen = true;
      break;
    case WM_UNINITMENUPOPUP:
      viewer.menuOpen = false;
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(viewer, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(viewer, window, lParam);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButtonUp(viewer);
      break;
    case WM_LBUTTONDBLCLK:
      OnLeftDoubleClick(viewer, lParam);
      break;
    case WM_RBUTTONDOWN:
      OnRightButtonDown(viewer, window, wParam, lParam);
      break;
    case WM_CAPTURECHANGED:
      // Capture taken away is not ours to release; only a capture still held is let go.
      if (GetCapture() == window) ReleaseCapture();
      break;
    case WM_ENDSESSION:
      if (wParam) SaveSettingsAtSessionEnd(viewer);
      break;
    case WM_HOTKEY:
      if (wParam == kClickThroughHotKey) ToggleClickThrough(viewer);
      break;
    case WM_TIMER:
      if (wParam == kHoverTimer) OnHoverTimer(viewer);
      if (wParam == kFullScreenTimer) OnFullScreenTimer(viewer);
      break;
    case kTrayNotification:
      return OnTrayNotification(viewer, window, lParam);
    case kNewMailNotification:
      OnNewMail(viewer, wParam);
      break;
    default:
      if (message == TaskbarCreatedMessage()) AddTrayIcon(viewer, window);
      break;
  }
  return std::nullopt;
}

}  // namespace

// Messages of a window not in the map (none can come: the first is WM_NCCREATE) go to the
// default procedure.
LRESULT CALLBACK ViewerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ViewerWindows().Add(window, static_cast<NimbetViewer*>(creation->lpCreateParams));
  }
  if (NimbetViewer* viewer = ViewerWindows().Find(window)) {
    if (const std::optional<LRESULT> result = HandleMessage(*viewer, window, message, wParam, lParam)) {
      return *result;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
