#include "wiimote/head_position.h"

#include <cmath>

#include "anim/matrix.h"

namespace {

// The camera's view angle per pixel, in radians.
constexpr double kRadiansPerPixel = 0.0006871374789625406;
// The middle of the 1016 × 760 range of the camera's normalised coordinates.
constexpr double kCentreX = 508.0;
constexpr double kCentreY = 380.0;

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

  // The single-precision roundings below are those the head position has always been computed
  // with; the tests hold it to them.
  const int dx = a.rawX - b.rawX;
  const int dy = a.rawY - b.rawY;
  const auto squared = static_cast<float>(dx * dx + dy * dy);
  const float distance = std::sqrt(squared);
  const auto halfAngle = static_cast<float>(distance * kRadiansPerPixel * 0.5);
  const auto tangent = static_cast<float>(std::tan(halfAngle));
  const float z = parameters.ledDistance * 0.5f / tangent / parameters.displayHeight;

  const auto middleX = static_cast<float>((a.rawX + b.rawX) * 0.5);
  const auto sideways = static_cast<float>(std::sin((middleX - kCentreX) * kRadiansPerPixel));
  const float x = sideways * z;
  const auto middleY = static_cast<float>((a.rawY + b.rawY) * 0.5);
  const auto upwards = static_cast<float>(std::sin((middleY - kCentreY) * kRadiansPerPixel));
  const float y = -upwards * z;

  // From the remote's tilted view to the screen's frame.
  Vector4 v{x, y, z, 1.0};
  Matrix4 rotation;
  SetRotationX(-parameters.angle, rotation);
  TransformPoint(v, rotation);
  Matrix4 translation;
  SetTranslation(0.0, -parameters.heightDistance / parameters.displayHeight,
                 parameters.depthDistance / parameters.displayHeight, translation);
  TransformPoint(v, translation);
  return HeadPoint{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
