#include "app/commands_win32.h"

#include "app/nimbet_viewer.h"
#include "app/registry_win32.h"
#include "app/resource_ids.h"
#include "app/text_win32.h"

namespace {

void ExitCommand(int, bool, NimbetViewer& viewer) { viewer.runState = Quit; }

void SaveSettingsCommand(int, bool, NimbetViewer& viewer) {
  if (ShowMessageBox(viewer.mainWindow, "現在の設定をレジストリに保存しますか？", "Registry",
                     MB_OKCANCEL) != IDOK) {
    return;
  }
  // The tray menu's check marks mirror the flags; items it lacks read as unchecked.
  ViewerSettings& settings = viewer.settings;
  const MenuCommands& menu = viewer.trayMenu;
  settings.mouse_trace = menu.IsChecked(ID_FOLLOW_MOUSE);
  settings.track_head_by_wiimote = menu.IsChecked(ID_HEAD_TRACKING);
  settings.alpha = menu.IsChecked(ID_TRANSLUCENT);
  settings.top_most = menu.IsChecked(ID_TOP_MOST);
  settings.nosound = menu.IsChecked(ID_QUIET);
  settings.no_connect = menu.IsChecked(ID_NO_CONNECT);

  RECT window{};
  GetWindowRect(viewer.mainWindow, &window);
  settings.winx = window.left;
  settings.winy = window.top;
  settings.rotx = static_cast<std::int32_t>(viewer.render.objectPitch);
  settings.roty = static_cast<std::int32_t>(viewer.render.objectYaw);

  CurrentUserRegistry registry;
  SaveSettings(registry, settings);
}

void DeleteSettingsCommand(int, bool, NimbetViewer& viewer) {
  if (ShowMessageBox(viewer.mainWindow, "レジストリ情報を削除しますか？", "Registry",
                     MB_OKCANCEL) != IDOK) {
    return;
  }
  CurrentUserRegistry registry;
  DeleteSettings(registry);
}

}  // namespace

void RegisterMenuCommands(NimbetViewer& viewer) {
  MenuCommands& tray = viewer.trayMenu;
  tray.RegisterCommand(ID_DELETE_SETTINGS, DeleteSettingsCommand, viewer);
  tray.RegisterCommand(ID_SAVE_SETTINGS, SaveSettingsCommand, viewer);
  tray.RegisterCommand(ID_EXIT, ExitCommand, viewer);
}
