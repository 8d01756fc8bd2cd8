#include "app/head_tracking_win32.h"

#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"
#include "app/viewer_frame_peers.h"
#include "win32/text_win32.h"

namespace {

// False, after telling the user, when no remote answers.
bool ConnectRemoteOrSaySo(NimbetViewer& viewer) {
  if (viewer.wiiRemote.ConnectRemote()) return true;
  ShowMessageBox(nullptr, "Wii リモコンが見つかりません", "Wii remote not found",
                 kStartupFailureBox);
  return false;
}

}  // namespace

void ConnectHeadTrackingAtStart(NimbetViewer& viewer) {
  const ViewerSettings& settings = viewer.settings;
  WiiRemoteControl& remote = viewer.wiiRemote;
  remote.SetDisplayHeight(settings.height_display_wiimote);
  remote.SetLedDistance(settings.distance_leds_wiimote);
  remote.SetHeightDistance(settings.distance_height_wiimote);
  remote.SetDepthDistance(settings.distance_depth_wiimote);
  remote.SetAngle(settings.angle_wiimote);

  if (settings.track_head_by_wiimote && !ConnectRemoteOrSaySo(viewer)) {
    viewer.settings.track_head_by_wiimote = false;
  }
  viewer.trayMenu.SetChecked(ID_HEAD_TRACKING, remote.connected());
}

void DisconnectHeadTracking(NimbetViewer& viewer) { viewer.wiiRemote.DisconnectRemote(); }

// The tray menu has no item for it, so `checked` reads false and the command always connects
// (a connected remote is connected afresh).
void HeadTrackingCommand(int, bool checked, NimbetViewer& viewer) {
  bool on = false;
  if (checked) {
    DisconnectHeadTracking(viewer);
  } else {
    on = ConnectRemoteOrSaySo(viewer);
  }
  viewer.settings.track_head_by_wiimote = on;
  viewer.trayMenu.SetChecked(ID_HEAD_TRACKING, on);
}

void HeadTrackingDialogCommand(int, bool, NimbetViewer& viewer) {
  viewer.headTrackingDialog.Run(viewer.instance, viewer.mainWindow);
}

HeadTracking ViewerFramePeers::PollHeadTracking() {
  WiiRemoteControl& remote = viewer_.wiiRemote;
  HeadTracking tracking;
  if (!remote.PollDots()) return tracking;  // not connected
  tracking.connected = true;
  float x = 0, y = 0, z = 0;
  remote.ComputeHeadPosition(x, y, z);  // stays at the screen's middle without two dots
  tracking.head = {x, y, z};
  for (std::size_t i = 0; i < tracking.dots.size(); ++i) {
    const TrackedDot& dot = remote.dots()[i];
    tracking.dots[i] = {dot.visible, static_cast<double>(dot.rawX),
                        static_cast<double>(dot.rawY), static_cast<double>(dot.size)};
  }
  return tracking;
}
