// The tray and popup menus' commands: the settings the tray menu toggles, play, stop and pause,
// the frame rate, the about box, the start-up shortcut, saving and deleting the settings, exit.
// The anti-aliasing, display-size and costume commands live beside the submenus they fill.
#include "app/commands_win32.h"

#include "app/head_tracking_win32.h"
#include "app/nimbet_viewer_win32.h"
#include "app/playback_win32.h"
#include "app/registry_win32.h"
#include "app/resource_ids.h"
#include "app/startup_shortcut_win32.h"
#include "win32/text_win32.h"

namespace {

constexpr char kAboutText[] =
    "       --- Nimbet 2008冬 Version ---       \nDRAW on idle\n\n操作:\n"
    "    マウス左ボタンで移動\n    マウス右ボタンで回転\n    スペースキーで動作停止";

// [SECTION] Settings the tray menu toggles

// The item's check mark turns round; the setting follows it.
bool ToggleCheck(NimbetViewer& viewer, int commandId, bool checked) {
  viewer.trayMenu.SetChecked(commandId, !checked);
  return !checked;
}

void QuietCommand(int id, bool checked, NimbetViewer& viewer) {
  viewer.settings.nosound = ToggleCheck(viewer, id, checked);
  const std::int32_t sound = viewer.render.sequencer.soundIndex;
  if (viewer.settings.nosound) {
    viewer.soundTable.Stop(sound);
    viewer.soundTable.Rewind(sound);
  } else {
    viewer.soundTable.Rewind(sound);
    viewer.soundTable.Play(sound);
  }
}

void TopMostCommand(int id, bool checked, NimbetViewer& viewer) {
  viewer.settings.top_most = ToggleCheck(viewer, id, checked);
  SetWindowPos(viewer.mainWindow, viewer.settings.top_most ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0,
               0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void TranslucentCommand(int id, bool checked, NimbetViewer& viewer) {
  viewer.settings.alpha = ToggleCheck(viewer, id, checked);
  DrawFrameNow(viewer);  // a paused character would otherwise keep its old opacity
}

void FollowMouseCommand(int id, bool checked, NimbetViewer& viewer) {
  viewer.settings.mouse_trace = ToggleCheck(viewer, id, checked);
}

// [SECTION] Playing

void PlayCommand(int, bool, NimbetViewer& viewer) {
  viewer.render.options.playing = true;
  if (!viewer.settings.nosound) viewer.soundTable.Play(viewer.render.sequencer.soundIndex);
}

void StopCommand(int, bool, NimbetViewer& viewer) {
  viewer.render.options.playing = false;
  if (!viewer.settings.nosound) viewer.soundTable.Stop(viewer.render.sequencer.soundIndex);
}

// Checked means paused: choosing it resumes.
void PauseCommand(int id, bool checked, NimbetViewer& viewer) {
  viewer.trayMenu.SetChecked(id, !checked);
  SetPlaying(viewer, checked);
}

void FrameRateCommand(int id, bool, NimbetViewer& viewer) {
  viewer.frameRateCommand = id;
  SetFrameRate(viewer.pacing, kFrameRates[id - ID_FRAME_RATE_10]);
}

// [SECTION] The program and its settings

void AboutCommand(int, bool, NimbetViewer& viewer) {
  ShowMessageBox(viewer.mainWindow, kAboutText, "About...", MB_OK);
}

void StartupShortcutCommand(int, bool, NimbetViewer& viewer) {
  ToggleStartupShortcut(viewer.sceneFilePath);
}

void SaveSettingsCommand(int, bool, NimbetViewer& viewer) {
  if (ShowMessageBox(viewer.mainWindow, "現在の設定をレジストリに保存しますか？", "Registry",
                     MB_OKCANCEL) != IDOK) {
    return;
  }
  CurrentUserRegistry registry;
  SaveSettings(registry, CurrentSettings(viewer));
}

void DeleteSettingsCommand(int, bool, NimbetViewer& viewer) {
  if (ShowMessageBox(viewer.mainWindow, "レジストリ情報を削除しますか？", "Registry",
                     MB_OKCANCEL) != IDOK) {
    return;
  }
  CurrentUserRegistry registry;
  DeleteSettings(registry);
}

void ExitCommand(int, bool, NimbetViewer& viewer) { viewer.runState = Quit; }

// An id with a handler that does nothing: it answers, so no other menu's handler sees it.
void NoCommand(int, bool, NimbetViewer&) {}

}  // namespace

const ViewerSettings& CurrentSettings(NimbetViewer& viewer) {
  // The tray menu's check marks mirror the flags it shows. Head tracking and no_connect have no
  // item there (the user sets them in the registry, or another program with command 40013), so
  // the values the program holds are saved: reading them from the menu would save them as off.
  ViewerSettings& settings = viewer.settings;
  const MenuCommands& menu = viewer.trayMenu;
  settings.mouse_trace = menu.IsChecked(ID_FOLLOW_MOUSE);
  settings.alpha = menu.IsChecked(ID_TRANSLUCENT);
  settings.top_most = menu.IsChecked(ID_TOP_MOST);
  settings.nosound = menu.IsChecked(ID_QUIET);

  RECT window{};
  GetWindowRect(viewer.mainWindow, &window);
  settings.winx = window.left;
  settings.winy = window.top;
  settings.rotx = static_cast<std::int32_t>(viewer.render.objectPitch);
  settings.roty = static_cast<std::int32_t>(viewer.render.objectYaw);
  return settings;
}

void RegisterMenuCommands(NimbetViewer& viewer) {
  MenuCommands& tray = viewer.trayMenu;
  tray.RegisterCommand(ID_DELETE_SETTINGS, DeleteSettingsCommand, viewer);
  tray.RegisterCommand(ID_SAVE_SETTINGS, SaveSettingsCommand, viewer);
  tray.RegisterCommand(ID_FOLLOW_MOUSE, FollowMouseCommand, viewer);
  tray.RegisterCommand(ID_HEAD_TRACKING, HeadTrackingCommand, viewer);
  tray.RegisterCommand(ID_TRANSLUCENT, TranslucentCommand, viewer);
  tray.RegisterCommand(ID_TOP_MOST, TopMostCommand, viewer);
  tray.RegisterCommand(ID_PAUSE, PauseCommand, viewer);
  tray.RegisterCommand(ID_STARTUP_SHORTCUT, StartupShortcutCommand, viewer);
  tray.RegisterCommand(ID_ABOUT, AboutCommand, viewer);
  tray.RegisterCommand(ID_QUIET, QuietCommand, viewer);
  tray.RegisterCommand(ID_NO_OPERATION, NoCommand, viewer);
  tray.RegisterCommand(ID_HEAD_TRACKING_DIALOG, HeadTrackingDialogCommand, viewer);
  tray.RegisterCommand(ID_EXIT, ExitCommand, viewer);

  MenuCommands& popup = viewer.popupMenu;
  popup.RegisterCommand(ID_PLAY, PlayCommand, viewer);
  popup.RegisterCommand(ID_STOP, StopCommand, viewer);
  for (int id = ID_FRAME_RATE_10; id <= ID_FRAME_RATE_60; ++id) {
    popup.RegisterCommand(id, FrameRateCommand, viewer);
  }
}
