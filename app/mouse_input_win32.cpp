// The character window's mouse: a left press anywhere on it drags the window (the system's
// caption drag), two quick presses pick a joint, a right drag turns the character and a right
// press picks the part under the cursor; with a joint selected while paused, a left drag poses it.
#include <windows.h>
#include <mmsystem.h>
#include <windowsx.h>

#include "anim/user_posing.h"
#include "app/equipment_menu_win32.h"
#include "app/mouse_gestures.h"
#include "app/nimbet_viewer_win32.h"
#include "app/window_input_win32.h"
#include "render/pick_outcome.h"

namespace {

void RecordPosition(InputEvent& input, LPARAM lParam) {
  input.x = static_cast<std::int16_t>(GET_X_LPARAM(lParam));
  input.y = static_cast<std::int16_t>(GET_Y_LPARAM(lParam));
}

// Ctrl + right press: the popup menu at the cursor, loaded afresh each time with the costume
// submenu of the current selection.
void ShowPopupMenu(NimbetViewer& viewer, HWND window, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(window, &point);
  MenuCommands& menu = viewer.popupMenu;
  menu.Load(viewer.instance);
  menu.SetChecked(viewer.frameRateCommand, true);
  AddEquipmentMenu(viewer);
  // TrackPopupMenu returns when the menu closes; the chosen command comes as WM_COMMAND.
  TrackPopupMenu(menu.menu(), TPM_BOTTOMALIGN, point.x, point.y, 0, window, nullptr);
  menu.Unload();
}

}  // namespace

// Called for every mouse event over the window; only a held left button makes it a caption.
// The system reports no double click while it drags by the caption, so the presses are timed
// here.
std::optional<LRESULT> OnHitTest(NimbetViewer& viewer, LPARAM lParam) {
  const std::uint32_t now = timeGetTime();
  SceneOptions& options = viewer.render.options;
  if (options.dragMarker != 0 || GetAsyncKeyState(VK_LBUTTON) == 0) return std::nullopt;
  const CaptionPress press =
      ClassifyCaptionPress(now, viewer.lastHitTestTime, GetDoubleClickTime());
  if (press.doubleClick) {
    // The hit-test position is on the screen; the client area starts at the window's corner.
    InputEvent& input = viewer.input;
    input.x = static_cast<std::int16_t>(GET_X_LPARAM(lParam) - viewer.windowPosition.x);
    input.y = static_cast<std::int16_t>(GET_Y_LPARAM(lParam) - viewer.windowPosition.y);
    input.message = WM_LBUTTONDOWN;
    input.forceUpdate = true;
    options.pickRequest = kJointPickRequest;
    DrawFrameNow(viewer);
  }
  // A selected joint takes the press as a client click, for posing.
  if (options.dragMarker > 0) return HTCLIENT;
  viewer.lastHitTestTime = press.stamp;
  return HTCAPTION;
}

void OnMouseMove(NimbetViewer& viewer, WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) return;
  const WPARAM buttons = wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
  InputEvent& input = viewer.input;
  RenderState& render = viewer.render;
  input.forceUpdate = true;
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  const int dx = x - input.x;
  const int dy = y - input.y;
  if (buttons == MK_LBUTTON && render.options.dragMarker > 0 && render.dragJoint) {
    DragRotate(*render.dragJoint, render.dragAxes, dx, dy);
  }
  if (buttons == MK_RBUTTON) TurnByDrag(render.objectPitch, render.objectYaw, dx, dy);
  // While playing, the next frame of the main loop shows the change.
  if (!render.options.playing) DrawFrameNow(viewer);
  RecordPosition(input, lParam);
}

void OnLeftButtonDown(NimbetViewer& viewer, HWND window, LPARAM lParam) {
  viewer.input.forceUpdate = true;
  RecordPosition(viewer.input, lParam);
  SetCapture(window);
}

void OnLeftDoubleClick(NimbetViewer& viewer, LPARAM lParam) {
  InputEvent& input = viewer.input;
  RecordPosition(input, lParam);
  input.message = WM_LBUTTONDOWN;
  viewer.render.options.pickRequest = kJointPickRequest;
  DrawFrameNow(viewer);
}

// The pick is drawn at once: a quick click's button-up would otherwise come before the next
// frame and take the mouse message with it.
void OnRightButtonDown(NimbetViewer& viewer, HWND window, WPARAM wParam, LPARAM lParam) {
  InputEvent& input = viewer.input;
  input.forceUpdate = true;
  SetCapture(window);
  RecordPosition(input, lParam);
  input.message = WM_RBUTTONDOWN;
  viewer.render.options.pickRequest = kActionPickRequest;
  DrawFrameNow(viewer);
  if (wParam == (MK_RBUTTON | MK_CONTROL)) ShowPopupMenu(viewer, window, lParam);
}

void OnButtonUp(NimbetViewer& viewer) {
  ReleaseCapture();
  viewer.input.message = 0;
}
