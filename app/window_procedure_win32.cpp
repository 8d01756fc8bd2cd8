// The character window's procedure: its life cycle, its position and the menu commands.
#include <windows.h>

#include "app/nimbet_viewer.h"
#include "app/window_instance_map.h"
#include "render/frame_draw_win32.h"

namespace {

HandleWindowInstanceMap<NimbetViewer>& ViewerWindows() {
  static HandleWindowInstanceMap<NimbetViewer> windows;
  return windows;
}

// Handles the message and returns true when it must not reach the default procedure.
bool HandleMessage(NimbetViewer& viewer, HWND window, UINT message, WPARAM wParam,
                   LPARAM lParam) {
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
      viewer.windowPosition = {static_cast<short>(LOWORD(lParam)),
                               static_cast<short>(HIWORD(lParam))};
      break;
    case WM_PAINT:
      DrawFrame(viewer.surface, viewer.render, viewer.input, viewer.settings, viewer.framePeers);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) viewer.runState = Quit;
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
    default:
      break;
  }
  return false;
}

}  // namespace

LRESULT CALLBACK ViewerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ViewerWindows().Add(window, static_cast<NimbetViewer*>(creation->lpCreateParams));
  }
  NimbetViewer* viewer = ViewerWindows().Find(window);
  if (viewer && HandleMessage(*viewer, window, message, wParam, lParam)) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}
