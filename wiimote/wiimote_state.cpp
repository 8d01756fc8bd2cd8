/*
 * Copies and clears a whole WiimoteState while carrying over the destination's six stick dead-zone
 * values, which are the application's settings rather than anything the remote reports.
 */
#include "wiimote/wiimote_state.h"

namespace {

struct DeadZone {
  float x, y;
};

DeadZone DeadZoneOf(const Stick& stick) { return {stick.deadZoneX, stick.deadZoneY}; }

void SetDeadZone(Stick& stick, DeadZone deadZone) {
  stick.deadZoneX = deadZone.x;
  stick.deadZoneY = deadZone.y;
}

}  // namespace

void CopyKeepingDeadZones(WiimoteState& destination, const WiimoteState& source) {
  WiimoteExtensionState& extension = destination.extension;
  // These are saved before the whole-struct assignment overwrites them; `extension` refers into
  // destination, so the writes after it land on the copied state.
  const DeadZone nunchuk = DeadZoneOf(extension.nunchukStick);
  const DeadZone left = DeadZoneOf(extension.leftStick);
  const DeadZone right = DeadZoneOf(extension.rightStick);
  destination = source;
  SetDeadZone(extension.nunchukStick, nunchuk);
  SetDeadZone(extension.leftStick, left);
  SetDeadZone(extension.rightStick, right);
}

void ClearKeepingDeadZones(WiimoteState& state) { CopyKeepingDeadZones(state, WiimoteState{}); }
