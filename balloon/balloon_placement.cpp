#include "balloon/balloon_placement.h"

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

BalloonPlacement PlaceBalloon(ScreenPoint character, const ScreenInfo& screen, PixelSize balloon) {
  BalloonPlacement placement;
  placement.balloonOnLeft = character.x >= (screen.screenWidth - screen.windowWidth) / 2;
  const double x = character.x;
  if (placement.balloonOnLeft) {
    placement.body.x = ToPixel(x - balloon.width + kLeftOverlap * screen.windowWidth);
    placement.tail.x = ToPixel(static_cast<double>(placement.body.x) + balloon.width - kBalloonTailSide);
  } else {
    placement.body.x = ToPixel(x + kRightOffset * screen.windowWidth);
    placement.tail.x = placement.body.x;
  }
  const std::int64_t top = std::int64_t{character.y} + screen.windowHeight / 8 - balloon.height;
  placement.body.y = top < 1 ? 1 : ToPixel(static_cast<double>(top));
  placement.tail.y = ToPixel(static_cast<double>(placement.body.y) + balloon.height - 1);
  return placement;
}
