/*
 * Adds the デスクトップ submenu with its two switches to the tray menu and registers their commands,
 * which call ToggleClickThrough and ToggleHideForFullScreen.
 */
#include "app/desktop_menu_win32.h"

#include "app/click_through_win32.h"
#include "app/full_screen_watch_win32.h"
#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"
#include "win32/text_win32.h"

namespace {

constexpr char kDesktopMenu[] = "デスクトップ";
constexpr char kClickThroughItem[] = "クリックを透過\tCtrl+Alt+N";
constexpr char kHideForFullScreenItem[] = "全画面のアプリで隠れる";

void ClickThroughCommand(int, bool, NimbetViewer& viewer) { ToggleClickThrough(viewer); }

void HideForFullScreenCommand(int, bool, NimbetViewer& viewer) {
  ToggleHideForFullScreen(viewer);
}

}  // namespace

void AppendDesktopMenu(NimbetViewer& viewer) {
  const HMENU tray = viewer.trayMenu.menu();
  // Without a tray menu, nothing is added or registered.
  if (!tray) return;
  const HMENU submenu = CreatePopupMenu();
  AppendMenuW(submenu, MF_STRING, ID_CLICK_THROUGH, WidenShiftJis(kClickThroughItem).c_str());
  AppendMenuW(submenu, MF_STRING, ID_HIDE_FOR_FULL_SCREEN,
              WidenShiftJis(kHideForFullScreenItem).c_str());
  // Appended with MF_POPUP, the submenu belongs to the tray menu and is destroyed with it.
  AppendMenuW(tray, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
              WidenShiftJis(kDesktopMenu).c_str());
  // Registered here, not in RegisterMenuCommands. For a later window the first handler of each id
  // is kept.
  viewer.trayMenu.RegisterCommand(ID_CLICK_THROUGH, ClickThroughCommand, viewer);
  viewer.trayMenu.RegisterCommand(ID_HIDE_FOR_FULL_SCREEN, HideForFullScreenCommand, viewer);
}
