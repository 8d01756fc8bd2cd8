#include "wiimote/head_position.h"

#include <cmath>

#include "maths/matrix.h"

namespace {

// The camera's view angle per pixel, in radians.
constexpr double kRadiansPerPixel = 0.0006871374789625406;
// The middle of the 1016 × 760 range of the camera's normalised coordinates.
constexpr double kCentreX = 508.0;
constexpr double kCentreY = 380.0;

// The head position has always been computed in double precision with a few values stored as
// floats in between; each call marks one of those roundings, and the tests hold it to them.
float Single(double value) { return static_cast<float>(value); }

// The sine of the angle between the camera's axis and the middle of the two dots along one
// camera axis.
float SineOffCentre(int first, int second, double centre) {
  const float middle = Single((first + second) * 0.5);
  const float offset = Single(middle - centre);
  const float angle = Single(offset * kRadiansPerPixel);
  return Single(std::sin(static_cast<double>(angle)));
}

}  // namespace

std::optional<HeadPoint> HeadFromDots(const std::array<TrackedDot, 4>& dots,
                                      const HeadTrackingParameters& parameters) {
  const TrackedDot* pair[2] = {};
  int visible = 0;
  for (const TrackedDot& dot : dots) {
    if (!dot.visible) continue;
    if (visible == 2) return std::nullopt;
    pair[visible++] = &dot;
  }
  if (visible != 2) return std::nullopt;
  const TrackedDot& a = *pair[0];
  const TrackedDot& b = *pair[1];

  // The lights' distance apart is known, so the angle between them gives the head's distance.
  const int dx = a.rawX - b.rawX;
  const int dy = a.rawY - b.rawY;
  const float squared = Single(dx * dx + dy * dy);
  const float distance = Single(std::sqrt(static_cast<double>(squared)));
  const float halfAngle = Single(distance * kRadiansPerPixel * 0.5);
  // The double-precision tangent, rounded: a float tangent function may differ in the last bit.
  const float tangent = Single(std::tan(static_cast<double>(halfAngle)));
  const double z = parameters.ledDistance * 0.5 / tangent / parameters.displayHeight;
  const float x = Single(SineOffCentre(a.rawX, b.rawX, kCentreX) * z);
  const float y = Single(-SineOffCentre(a.rawY, b.rawY, kCentreY) * z);

  // From the remote's tilted view to the screen's frame.
  Vector4 v{x, y, z, 1.0};
  Matrix4 rotation;
  SetRotationX(-parameters.angle, rotation);
  TransformPoint(v, rotation);
  Matrix4 translation;
  SetTranslation(0.0, Single(-parameters.heightDistance / parameters.displayHeight),
                 Single(parameters.depthDistance / parameters.displayHeight), translation);
  TransformPoint(v, translation);
  return HeadPoint{Single(v.x), Single(v.y), Single(v.z)};
}
