#include "render/follow_mouse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSinglePrecisionPi = 3.1415927410125732;
constexpr float kEasing = 10.0f;             // the turn closes a tenth of the gap each frame
constexpr std::int32_t kRestingFrames = 300;
constexpr int kGlanceChancePercent = 5;      // per frame, out of 0..100
constexpr double kSettledDegrees = 1.0;
constexpr int kGlanceDirections = 360;
constexpr float kPixelsPerDegreeOfTilt = 50.0f;
constexpr float kMaxTilt = 20.0f;

// The cursor's bearing from straight below or above the centre, in degrees.
float BearingOf(int dx, int dy) {
  if (dy == 0) return 0.0f;
  const float angle = static_cast<float>(
      static_cast<float>(std::atan(static_cast<double>(dx) / dy)) * 180.0 / kSinglePrecisionPi);
  return dy < 0 ? -angle : angle;
}

}  // namespace

ScreenPoint RectangleCentre(int left, int top, int right, int bottom) {
  return {left + (right - left) / 2, top + (bottom - top) / 2};
}

void FollowMouse(MouseFollowing& state, ScreenPoint windowCentre, ScreenPoint cursor,
                 float& objectPitch, float& objectYaw, int (*random)()) {
  if (cursor == state.lastCursor) {
    // Held at the top rather than overflowing after a cursor left alone for a year.
    if (state.stillFrames < std::numeric_limits<std::int32_t>::max()) ++state.stillFrames;
  } else {
    state.lastCursor = cursor;
    state.stillFrames = 0;
  }
  const int dx = cursor.x - windowCentre.x;
  const int dy = cursor.y - windowCentre.y;
  if (state.stillFrames == 0) state.targetYaw = BearingOf(dx, dy);
  objectYaw += static_cast<float>((state.targetYaw - objectYaw) / kEasing);

  if (state.stillFrames > kRestingFrames && random() % 101 <= kGlanceChancePercent &&
      std::fabs(state.targetYaw - objectYaw) < kSettledDegrees) {
    state.targetYaw = random() % kGlanceDirections;
    state.stillFrames = 0;
  }
  objectPitch = std::clamp(static_cast<float>(dy) / kPixelsPerDegreeOfTilt, -kMaxTilt, kMaxTilt);
}
