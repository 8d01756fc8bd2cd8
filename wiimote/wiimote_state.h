// What a Wii remote reports, parsed: buttons, acceleration, the four infrared dots, battery and
// LEDs, and a plugged-in extension. A plain value: the driver's read thread fills one copy, the
// application reads another, and the bits below say what changed between them.
#pragma once

#include <array>
#include <cstdint>

// Change bits: what differs since the application last took the state.
enum WiimoteChange : std::uint32_t {
  kConnectionLost = 0x1,
  kBatteryChanged = 0x2,
  kLedsChanged = 0x4,
  kButtonsChanged = 0x8,
  kAccelerationChanged = 0x10,
  kOrientationChanged = 0x20,
  kInfraredChanged = 0x40,
  kExtensionDisconnected = 0x80,
  kExtensionPartiallyInserted = 0x100,
  kNunchukConnected = 0x200,
  kNunchukButtonsChanged = 0x400,
  kNunchukAccelerationChanged = 0x800,
  kNunchukOrientationChanged = 0x1000,
  kNunchukStickChanged = 0x2000,
  kClassicConnected = 0x4000,
  kClassicButtonsChanged = 0x8000,
  kClassicLeftStickChanged = 0x10000,
  kClassicRightStickChanged = 0x20000,
  kClassicTriggersChanged = 0x40000,
};

// Extension types, the id the extension answers with.
enum WiimoteExtension : int {
  kNoExtension = 0,
  kNunchuk = 0xFEFE,
  kClassicController = 0xFDFD,
  kGuitarController = 0xFBFD,
  kPartiallyInserted = 0xFFFF,
};

// Infrared camera modes, as the camera's mode register takes them.
enum InfraredMode : int { kInfraredOff = 0, kInfraredBasic = 1, kInfraredExtended = 3 };

struct AccelerometerCalibration {
  std::uint8_t x0 = 0, y0 = 0, z0 = 0;  // zero points
  std::uint8_t xG = 0, yG = 0, zG = 0;  // 1 g points

  bool operator==(const AccelerometerCalibration&) const = default;
};

struct Acceleration {
  std::uint8_t rawX = 0, rawY = 0, rawZ = 0;
  float x = 0, y = 0, z = 0;  // in g
  float orientationX = 0, orientationY = 0, orientationZ = 0;  // unit vector
  int orientationUpdateAge = 0;  // samples since the orientation was last updated
  float pitch = 0, roll = 0;     // degrees
  int steadySamples = 0;         // samples in a row near 1 g: the remote lies still

  bool operator==(const Acceleration&) const = default;
};

struct IrDot {
  bool visible = false;
  int rawX = 0;  // camera pixels, 0–1023
  int rawY = 0;  // 0–767
  float x = 0;   // 1 − rawX / 1016
  float y = 0;   // rawY / 760
  int size = 0;  // 0–15, extended mode only

  bool operator==(const IrDot&) const = default;
};

struct Infrared {
  int mode = kInfraredOff;
  std::array<IrDot, 4> dots;

  bool operator==(const Infrared&) const = default;
};

struct WiimoteStatus {
  std::uint8_t leds = 0;  // low four bits
  std::uint8_t batteryRaw = 0;
  std::uint8_t battery = 0;  // batteryRaw / 2
  bool rumble = false;
  bool extensionConnected = false;
  bool speakerEnabled = false;
  bool speakerMuted = false;
  int speakerPlaying = 0;

  bool operator==(const WiimoteStatus&) const = default;
};

// A stick in −1..1 on each axis; values inside the dead zone read as 0. The dead zone is a
// setting of the application, kept by every clear and copy of a state.
struct Stick {
  std::uint8_t rawX = 0, rawY = 0;
  float x = 0, y = 0;
  float deadZoneX = 0, deadZoneY = 0;

  bool operator==(const Stick&) const = default;
};

struct WiimoteExtensionState {
  int type = kNoExtension;
  std::array<std::uint8_t, 16> calibration{};  // decoded, as the extension stores it
  // Nunchuk
  std::array<std::uint8_t, 3> nunchukAcceleration{};
  bool nunchukC = false, nunchukZ = false;
  Stick nunchukStick;
  // Classic and Guitar Controller
  std::uint16_t classicButtons = 0;
  Stick leftStick, rightStick;
  std::uint8_t leftTrigger = 0, rightTrigger = 0;

  bool operator==(const WiimoteExtensionState&) const = default;
};

struct WiimoteState {
  AccelerometerCalibration calibration;
  std::uint16_t buttons = 0;  // report bytes 1 and 2, little-endian
  Acceleration acceleration;
  Infrared infrared;
  WiimoteStatus status;
  WiimoteExtensionState extension;

  bool operator==(const WiimoteState&) const = default;
};

// destination := source, but destination keeps its six dead-zone values.
void CopyKeepingDeadZones(WiimoteState& destination, const WiimoteState& source);

// A zeroed state that keeps the dead-zone values of `state`.
void ClearKeepingDeadZones(WiimoteState& state);
