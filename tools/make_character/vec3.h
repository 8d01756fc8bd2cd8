// Three-component vectors for building shapes: points, directions and the frames that place a
// shape in the character's space. Plain values with the few operations the builders need.
#pragma once

#include <cmath>

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  bool operator==(const Vec3&) const = default;
};

inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }
// A zero vector stays zero rather than becoming NaN.
inline Vec3 Normalised(const Vec3& v) {
  const double length = Length(v);
  return length > 0.0 ? v * (1.0 / length) : v;
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, double t) { return a + (b - a) * t; }

// A placement: an origin and three axes (right-handed, normally unit and orthogonal). Shapes are
// described in local coordinates and put into the character's space through one.
struct Frame {
  Vec3 origin;
  Vec3 xAxis{1, 0, 0};
  Vec3 yAxis{0, 1, 0};
  Vec3 zAxis{0, 0, 1};

  Vec3 Point(const Vec3& local) const {
    return origin + xAxis * local.x + yAxis * local.y + zAxis * local.z;
  }

  // A frame at origin whose y axis runs along direction, the other two chosen to be steady:
  // x stays as close to the world's x as the direction allows.
  static Frame AlongY(const Vec3& origin, const Vec3& direction) {
    const Vec3 y = Normalised(direction);
    const Vec3 reference = std::fabs(y.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 z = Normalised(Cross(reference, y));
    const Vec3 x = Cross(y, z);
    return {origin, x, y, z};
  }
};
