/*
 * Builds each shape as a closure that maps grid parameters (u, v) to a point: the point is worked
 * out in local coordinates from angles or profile values and then placed through Frame::Point. Mix
 * turns u and v into angles, so the revolved shapes take u from azimuth -π to π, which ends where
 * it began and closes the seam. Capsule is Revolve with a profile of its own, and SmoothProfile
 * makes profiles for a caller to wrap in Revolve. The closures capture frames, radii and functions
 * by value, so they stay usable after the arguments are gone.
 */
#include "tools/make_character/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double Mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

// The clamped fraction t goes through 3t² − 2t³, which has zero slope at both ends; x halfway
// between from and to gives t = 0.5 and a result of 0.5.
double SmoothStep(double from, double to, double x) {
  const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Polar 0 gives (0, radii.y, 0), the +y pole; polar π/2 with azimuth 0 gives (0, 0, radii.z), the
// front.
Vec3 EllipsoidPoint(const Vec3& radii, double azimuth, double polar) {
  return {radii.x * std::sin(polar) * std::sin(azimuth), radii.y * std::cos(polar),
          radii.z * std::sin(polar) * std::cos(azimuth)};
}

SurfaceFunction Ellipsoid(const Frame& frame, const Vec3& radii) {
  // Azimuth runs from the back (-π) through the front (0) to the back again (π); polar runs from
  // the top pole to the bottom pole.
  return EllipsoidPatch(frame, radii, {-kPi, kPi}, {0.0, kPi});
}

SurfaceFunction EllipsoidPatch(const Frame& frame, const Vec3& radii, AngleRange azimuth,
                               AngleRange polar) {
  return [=](double u, double v) {
    return frame.Point(
        EllipsoidPoint(radii, Mix(azimuth.from, azimuth.to, u), Mix(polar.from, polar.to, v)));
  };
}

SurfaceFunction Revolve(const Frame& frame,
                        std::function<RevolveProfile(double u, double v)> profile,
                        double scaleZ) {
  return [=, profile = std::move(profile)](double u, double v) {
    // The profile gets u as well as v, so a shape can vary its outline around the axis.
    const double azimuth = Mix(-kPi, kPi, u);
    const RevolveProfile at = profile(u, v);
    // scaleZ multiplies only z, after the radius has been applied.
    return frame.Point({at.radius * std::sin(azimuth), at.height,
                        at.radius * std::cos(azimuth) * scaleZ});
  };
}

std::function<RevolveProfile(double v)> SmoothProfile(std::vector<RevolveProfile> points) {
  return [points = std::move(points)](double v) -> RevolveProfile {
    // With 5 points, last is 4: v = 0.6 gives position 2.4, span 2 and t 0.4; v = 1 gives position
    // 4, span min(4, 3) = 3 and t = 1, which ends on the last point instead of starting a span
    // past it.
    const auto last = static_cast<double>(points.size() - 1);
    const double position = std::clamp(v, 0.0, 1.0) * last;
    const auto span = static_cast<std::size_t>(std::min(std::floor(position), last - 1));
    const double t = position - static_cast<double>(span);
    // Indices are clamped, so the first and last spans repeat their end point as the missing
    // neighbour.
    const auto at = [&](std::ptrdiff_t i) {
      return points[static_cast<std::size_t>(
          std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(points.size()) - 1))];
    };
    const auto i = static_cast<std::ptrdiff_t>(span);
    const RevolveProfile p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // At t = 0 this gives b and at t = 1 it gives c, so the curve passes through every point.
    const auto blend = [t](double a, double b, double c, double d) {
      return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                    (3 * b - a - 3 * c + d) * t * t * t);
    };
    return {blend(p0.radius, p1.radius, p2.radius, p3.radius),
            blend(p0.height, p1.height, p2.height, p3.height)};
  };
}

SurfaceFunction Capsule(const Vec3& top, const Vec3& bottom, double topRadius,
                        double bottomRadius) {
  // The local y axis runs from the bottom cap's centre (height 0) toward the top cap's centre
  // (height length).
  const double length = Length(top - bottom);
  const Frame frame = Frame::AlongY(bottom, top - bottom);
  // v follows the outline at an even pace: the top cap's quarter circle, the side, the bottom's.
  const double topArc = kPi / 2 * topRadius;
  const double bottomArc = kPi / 2 * bottomRadius;
  const double total = topArc + length + bottomArc;
  return Revolve(frame, [=](double, double v) -> RevolveProfile {
    const double s = v * total;
    if (s < topArc) {
      // Angle 0 is the top pole (radius 0, height length + topRadius); angle π/2 meets the side at
      // radius topRadius and height length.
      const double angle = s / topRadius;
      return {topRadius * std::sin(angle), length + topRadius * std::cos(angle)};
    }
    if (s < topArc + length) {
      const double t = (s - topArc) / length;
      return {Mix(topRadius, bottomRadius, t), length * (1.0 - t)};
    }
    // The bottom cap starts at radius bottomRadius and height 0 and ends at the pole: radius 0,
    // height -bottomRadius.
    const double angle = (s - topArc - length) / bottomRadius;
    return {bottomRadius * std::cos(angle), -bottomRadius * std::sin(angle)};
  });
}

SurfaceFunction Torus(const Frame& frame, double ringRadius, double tubeRadius) {
  return [=](double u, double v) {
    const double azimuth = Mix(-kPi, kPi, u);
    // From the top of the tube outward and down, so that the outside faces away from the tube.
    const double around = kPi / 2 - 2 * kPi * v;
    // v = 0 is the tube's top at reach ringRadius; v = 0.25 makes around 0, the outermost reach
    // ringRadius + tubeRadius.
    const double reach = ringRadius + tubeRadius * std::cos(around);
    return frame.Point(
        {reach * std::sin(azimuth), tubeRadius * std::sin(around), reach * std::cos(azimuth)});
  };
}

SurfaceFunction Sweep(std::function<Vec3(double t)> path, std::function<double(double t)> radius) {
  return [path = std::move(path), radius = std::move(radius)](double u, double v) {
    constexpr double kStep = 1e-4;
    // A central difference over ±kStep, clamped so that at v = 0 or 1 it looks to one side only.
    const Vec3 direction = path(std::min(1.0, v + kStep)) - path(std::max(0.0, v - kStep));
    // The tube runs down its local y axis, as a surface of revolution does.
    const Frame frame = Frame::AlongY(path(v), direction * -1.0);
    const double azimuth = Mix(-kPi, kPi, u);
    const double r = radius(v);
    // With local y 0, the circle lies across the path at path(v).
    return frame.Point({r * std::sin(azimuth), 0.0, r * std::cos(azimuth)});
  };
}

SurfaceFunction Puff(const Frame& frame, std::function<Vec3(double angle)> outline, double depth) {
  return [=, outline = std::move(outline)](double u, double v) {
    // spread is 0 at v = 0 and 1 and 1 at v = 0.5, while z goes from +depth to -depth: v runs from
    // the front point through the outline to the back point.
    const Vec3 edge = outline(2 * kPi * u);
    const double spread = std::sin(kPi * v);
    return frame.Point({edge.x * spread, edge.y * spread, depth * std::cos(kPi * v)});
  };
}
