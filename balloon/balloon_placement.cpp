#include "balloon/balloon_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The overlaps with the character window, as fractions of its width: single-precision
// constants, so the balloon lands on the same pixel as it always has.
constexpr double kLeftOverlap = 0.3f;
constexpr double kRightOffset = 0.7f;

// Truncated toward zero, and held within int: window positions come from the system and sizes
// from text, but an absurd one must not make the conversion undefined.
int ToPixel(double value) {
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  if (value <= kLowest) return std::numeric_limits<int>::min();
  if (value >= kHighest) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

BalloonPlacement PlaceBalloon(ScreenPoint character, PixelSize window, ScreenArea monitor,
                              PixelSize balloon, int tailSide) {
  BalloonPlacement placement;
  const std::int64_t fromMonitorLeft = std::int64_t{character.x} - monitor.origin.x;
  placement.balloonOnLeft = fromMonitorLeft >= (monitor.size.width - window.width) / 2;
  const double x = character.x;
  const double besideCharacter =
      placement.balloonOnLeft ? x - balloon.width + kLeftOverlap * window.width
                              : x + kRightOffset * window.width;
  const double monitorLeft = monitor.origin.x;
  const double lastOnMonitor = monitorLeft + monitor.size.width - balloon.width;
  placement.body.x = ToPixel(std::max(std::min(besideCharacter, lastOnMonitor), monitorLeft));
  placement.tail.x = placement.balloonOnLeft
                         ? ToPixel(static_cast<double>(placement.body.x) + balloon.width -
                                   tailSide)
                         : placement.body.x;
  const std::int64_t top = std::int64_t{character.y} + window.height / 8 - balloon.height;
  const std::int64_t highest = std::int64_t{monitor.origin.y} + 1;
  placement.body.y = ToPixel(static_cast<double>(std::max(top, highest)));
  placement.tail.y = ToPixel(static_cast<double>(placement.body.y) + balloon.height - 1);
  return placement;
}
