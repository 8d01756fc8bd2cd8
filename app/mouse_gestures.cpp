/*
 * Turns mouse deltas into character rotation, and tells a double press from a single one by timer
 * milliseconds.
 */
#include "app/mouse_gestures.h"

#include <algorithm>

void TurnByDrag(float& pitch, float& yaw, int dx, int dy) {
  yaw += static_cast<float>(dx);
  pitch = std::clamp(pitch + static_cast<float>(dy), -kMaxDragPitch, kMaxDragPitch);
}

CaptionPress ClassifyCaptionPress(std::uint32_t now, std::uint32_t lastPress,
                                  std::uint32_t doubleClickTime) {
  const auto span = static_cast<std::int32_t>(now - lastPress);
  if (span < static_cast<std::int32_t>(doubleClickTime)) {
    // Press at 1300 after 1000 with a 500 ms span: span 300, stamp 500.
    return {true, lastPress - doubleClickTime};
  }
  return {false, now};
}
