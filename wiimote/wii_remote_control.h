// Head tracking with a Wii remote: owns the driver, connects it in the infrared report mode,
// keeps a copy of the four infrared dots and turns two of them into the viewer's head position.
// The five physical parameters are reached through WiiRemoteControlParamIF (the settings dialog
// sets them). Used from the user-interface thread only.
#pragma once

#include <array>

#include "wiimote/head_position.h"
#include "wiimote/wiimote_driver.h"

class WiiRemoteControlParamIF {
 public:
  virtual float GetDisplayHeight() = 0;
  virtual float GetLedDistance() = 0;
  virtual float GetHeightDistance() = 0;
  virtual float GetDepthDistance() = 0;
  virtual float GetAngle() = 0;
  virtual void SetDisplayHeight(float millimetres) = 0;
  virtual void SetLedDistance(float millimetres) = 0;
  virtual void SetHeightDistance(float millimetres) = 0;
  virtual void SetDepthDistance(float millimetres) = 0;
  virtual void SetAngle(float degrees) = 0;

 protected:
  ~WiiRemoteControlParamIF() = default;
};

class WiiRemoteControl final : public WiiRemoteControlParamIF {
 public:
  WiiRemoteControl(WiimoteTransport& transport, WiimoteClock& clock, WiimoteLog log)
      : driver_(transport, clock, std::move(log)) {}

  float GetDisplayHeight() override { return parameters_.displayHeight; }
  float GetLedDistance() override { return parameters_.ledDistance; }
  float GetHeightDistance() override { return parameters_.heightDistance; }
  float GetDepthDistance() override { return parameters_.depthDistance; }
  float GetAngle() override { return parameters_.angle; }
  void SetDisplayHeight(float millimetres) override { parameters_.displayHeight = millimetres; }
  void SetLedDistance(float millimetres) override { parameters_.ledDistance = millimetres; }
  void SetHeightDistance(float millimetres) override { parameters_.heightDistance = millimetres; }
  void SetDepthDistance(float millimetres) override { parameters_.depthDistance = millimetres; }
  void SetAngle(float degrees) override { parameters_.angle = degrees; }

  // Connects the first remote, lights its first LED and selects buttons, acceleration and
  // extended infrared (report 0x33).
  bool ConnectRemote();
  void DisconnectRemote();
  bool connected() const { return connected_; }

  // Takes the remote's newest dots; false when not connected. A dot out of view keeps its last
  // position.
  bool PollDots();
  // From exactly two visible dots; false (and the outputs untouched) otherwise.
  bool ComputeHeadPosition(float& x, float& y, float& z) const;

  const std::array<TrackedDot, 4>& dots() const { return dots_; }
  WiimoteDriver& driver() { return driver_; }

 private:
  bool connected_ = false;
  WiimoteDriver driver_;
  std::array<TrackedDot, 4> dots_{};
  HeadTrackingParameters parameters_;
};
