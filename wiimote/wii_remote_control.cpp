/*
 * Connects the driver, copies the driver's published infrared dots into dots_ on each poll, and
 * derives the head position from those copies with the current parameters.
 */
#include "wiimote/wii_remote_control.h"

namespace {

constexpr std::uint8_t kFirstLed = 0x1;
constexpr std::uint8_t kButtonsAccelerationExtendedInfrared = 0x33;

}  // namespace

bool WiiRemoteControl::ConnectRemote() {
  if (!driver_.Connect()) return false;
  driver_.SetLEDs(kFirstLed);
  // Connect returns true only once the remote has answered, which SetReportType requires; for 0x33
  // it also switches the camera on.
  driver_.SetReportType(kButtonsAccelerationExtendedInfrared);
  connected_ = true;
  return true;
}

void WiiRemoteControl::DisconnectRemote() {
  if (!connected_) return;
  driver_.Disconnect();
  connected_ = false;
}

bool WiiRemoteControl::PollDots() {
  if (!connected_) return false;
  // Zero means nothing changed since the last refresh, so the stored dots stand and the poll still
  // succeeds.
  if (driver_.RefreshState() == 0) return true;
  const std::array<IrDot, 4>& seen = driver_.publicState().infrared.dots;
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    dots_[i].visible = seen[i].visible;
    if (!seen[i].visible) continue;
    dots_[i].rawX = seen[i].rawX;
    dots_[i].rawY = seen[i].rawY;
    dots_[i].size = seen[i].size;
  }
  return true;
}

bool WiiRemoteControl::ComputeHeadPosition(float& x, float& y, float& z) const {
  const std::optional<HeadPoint> head = HeadFromDots(dots_, parameters_);
  if (!head) return false;
  x = head->x;
  y = head->y;
  z = head->z;
  return true;
}
