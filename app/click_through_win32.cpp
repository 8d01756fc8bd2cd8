/*
 * Switches click-through on the character window. ApplyClickThrough sets the window style, the
 * tray check mark and the hover timer from settings.click_through. While that timer runs,
 * OnHoverTimer checks the read-back image under the cursor and fades the character accordingly.
 * StartClickThrough and StopClickThrough bracket a window's life, and ToggleClickThrough flips the
 * setting.
 */
#include "app/click_through_win32.h"

#include <cstdio>
#include <span>

#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"
#include "app/tray_icon_win32.h"
#include "render/layered_pixels.h"

namespace {

constexpr char kHotKeyTakenTitle[] = "Nimbet";
constexpr char kHotKeyTaken[] =
    "Ctrl+Alt+N は他のプログラムが使っています。クリックの透過は、トレイメニューの"
    "「デスクトップ」から切り替えてください。";
constexpr UINT kHoverPeriodMs = 100;

// When turned off, the timer stops, so the full image is restored here: nothing else would undo a
// fade left by the last tick.
void ApplyClickThrough(NimbetViewer& viewer) {
  const HWND window = viewer.mainWindow;
  const bool on = viewer.settings.click_through;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE,
                    on ? (style | WS_EX_TRANSPARENT) : (style & ~LONG_PTR{WS_EX_TRANSPARENT}));
  viewer.trayMenu.SetChecked(ID_CLICK_THROUGH, on);
  if (on) {
    SetTimer(window, kHoverTimer, kHoverPeriodMs, nullptr);
  } else {
    KillTimer(window, kHoverTimer);
    ShowFaded(viewer.surface, false, viewer.settings.alpha);
  }
}

// False when there is no read-back image or the cursor or window position can't be read. The image
// is taken as 4 bytes per pixel, and the cursor is made relative to the window's top-left corner.
bool PointerOverCharacter(const NimbetViewer& viewer) {
  const RenderSurface& surface = viewer.surface;
  POINT cursor{};
  RECT window{};
  if (!surface.readbackBits || !GetCursorPos(&cursor) ||
      !GetWindowRect(viewer.mainWindow, &window)) {
    return false;
  }
  const std::span<const std::uint8_t> image(static_cast<const std::uint8_t*>(surface.readbackBits),
                                            4 * static_cast<std::size_t>(surface.width) *
                                                static_cast<std::size_t>(surface.height));
  return ShowsPixelAt(image, surface.width, surface.height, cursor.x - window.left,
                      cursor.y - window.top);
}

}  // namespace

// A hot key that can't be registered still leaves the setting applied; the tray item still
// switches it.
void StartClickThrough(NimbetViewer& viewer) {
  if (!RegisterHotKey(viewer.mainWindow, kClickThroughHotKey, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT,
                      'N')) {
    std::fprintf(stderr, "click-through: Ctrl+Alt+N is held by another program\n");
    ShowTrayNotice(viewer.mainWindow, kHotKeyTakenTitle, kHotKeyTaken);
  }
  ApplyClickThrough(viewer);
}

// Leaves the window style as it is.
void StopClickThrough(NimbetViewer& viewer) {
  UnregisterHotKey(viewer.mainWindow, kClickThroughHotKey);
  KillTimer(viewer.mainWindow, kHoverTimer);
}

void ToggleClickThrough(NimbetViewer& viewer) {
  viewer.settings.click_through = !viewer.settings.click_through;
  ApplyClickThrough(viewer);
}

// A tick that arrives after click-through is switched off, or while the window is hidden for a
// full-screen program, changes nothing.
void OnHoverTimer(NimbetViewer& viewer) {
  if (!viewer.settings.click_through || viewer.hiddenForFullScreen) return;
  ShowFaded(viewer.surface, PointerOverCharacter(viewer), viewer.settings.alpha);
}
