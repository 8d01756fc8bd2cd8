#include "maths/angles.h"

#include <cmath>
#include <limits>

namespace {

// π as the tools that made the character files held it: a float, widened exactly.
constexpr double kSinglePrecisionPi = static_cast<double>(3.14159265358979323846f);

// The nearest float, widened back. Angles come from files anyone can write, and C++ leaves the
// conversion of a finite value beyond the float range undefined, so that case follows IEEE
// rounding by hand: up to half a step past the largest float it rounds down, from there on to
// infinity.
double RoundToFloat(double value) {
  constexpr double kLargestFloat = std::numeric_limits<float>::max();
  constexpr double kHalfwayToInfinity = kLargestFloat + 0x1p103;  // half a float step at the top
  const double magnitude = std::fabs(value);
  if (std::isfinite(value) && magnitude > kLargestFloat) {
    const double rounded =
        magnitude < kHalfwayToInfinity ? kLargestFloat : std::numeric_limits<double>::infinity();
    return std::copysign(rounded, value);
  }
  return static_cast<double>(static_cast<float>(value));
}

}  // namespace

// The product and quotient are taken in double and only the result is rounded to a float, as the
// x87 unit did at the 53-bit precision Windows compilers set: rounding each step to a float
// instead changes the last bit for many angles.
double DegreesToRadians(double degrees) {
  return RoundToFloat(RoundToFloat(degrees) * kSinglePrecisionPi / 180.0);
}

double RadiansToDegrees(double radians) {
  return RoundToFloat(RoundToFloat(radians) * 180.0 / kSinglePrecisionPi);
}

double StorableDegrees(double degrees) { return RadiansToDegrees(DegreesToRadians(degrees)); }
