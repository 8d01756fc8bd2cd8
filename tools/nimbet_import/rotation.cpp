#include "tools/nimbet_import/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Below this cos(y) the x and z turns act about the same axis and only their sum or difference is
// defined. atan2 of entries this small already carries errors of about eps / threshold, so the
// threshold sits near the square root of eps, where both errors are smallest.
constexpr double kGimbalLock = 1e-8;

double Radians(double degrees) { return degrees / kDegreesPerRadian; }
double Degrees(double radians) { return radians * kDegreesPerRadian; }

bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Row-major 3×3 rotation of a unit quaternion.
std::array<double, 9> RotationMatrix(const Quaternion& q) {
  const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy), 2 * (xy + wz),    1 - 2 * (xx + zz),
          2 * (yz - wx),     2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)};
}

// The quaternion of an orthonormal basis given as the columns of a rotation matrix, taking the
// square root of the largest of the four diagonal combinations so that it never divides by a
// small number.
Quaternion FromAxes(const Vec3& x, const Vec3& y, const Vec3& z) {
  const double trace = x.x + y.y + z.z;
  Quaternion q;
  if (trace > 0) {
    const double s = 2 * std::sqrt(1 + trace);
    q = {0.25 * s, (y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s};
  } else if (x.x > y.y && x.x > z.z) {
    const double s = 2 * std::sqrt(1 + x.x - y.y - z.z);
    q = {(y.z - z.y) / s, 0.25 * s, (y.x + x.y) / s, (z.x + x.z) / s};
  } else if (y.y > z.z) {
    const double s = 2 * std::sqrt(1 + y.y - x.x - z.z);
    q = {(z.x - x.z) / s, (y.x + x.y) / s, 0.25 * s, (z.y + y.z) / s};
  } else {
    const double s = 2 * std::sqrt(1 + z.z - x.x - y.y);
    q = {(x.y - y.x) / s, (z.x + x.z) / s, (z.y + y.z) / s, 0.25 * s};
  }
  return Normalised(q);
}

// A unit vector at right angles to v (itself unit length).
Vec3 AnyPerpendicular(const Vec3& v) {
  const Vec3 reference = std::fabs(v.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  return Normalised(Cross(v, reference));
}

// The rotation closest to the columns of a matrix that has lost its scale: x is kept, y is made
// perpendicular to it, z completes the right-handed frame. Columns that are zero (a zero scale)
// or parallel are replaced by any perpendicular, so that every input gives a rotation.
Quaternion OrthonormalRotation(Vec3 x, Vec3 y, const Vec3& z) {
  if (Length(x) == 0) x = Length(Cross(y, z)) > 0 ? Cross(y, z) : Vec3{1, 0, 0};
  x = Normalised(x);
  y = y - x * Dot(x, y);
  if (Length(y) == 0) y = Cross(z, x);
  y = Length(y) > 0 ? Normalised(y) : AnyPerpendicular(x);
  return FromAxes(x, y, Cross(x, y));
}

double NearestTurn(double angle, double target) {
  return angle + 360.0 * std::round((target - angle) / 360.0);
}

double SquaredDistance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return Dot(d, d);
}

// At y = ±90° the x and z turns are about one axis and only x - z (at +90°) or x + z (at -90°)
// is given: the nearest split moves x and z by halves from `previous`.
Vec3 NearestLockedSplit(const Vec3& angles, const Vec3& previous) {
  const double zSign = std::sin(Radians(angles.y)) > 0 ? -1.0 : 1.0;
  const double was = previous.x + zSign * previous.z;
  const double change = NearestTurn(angles.x + zSign * angles.z, was) - was;
  return {previous.x + change / 2, NearestTurn(angles.y, previous.y),
          previous.z + zSign * change / 2};
}

Vec3 Column(const Matrix4x4& m, int column) {
  return {m[static_cast<std::size_t>(column)], m[static_cast<std::size_t>(4 + column)],
          m[static_cast<std::size_t>(8 + column)]};
}

}  // namespace

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quaternion Conjugate(const Quaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }

Quaternion Normalised(const Quaternion& q) {
  const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!IsFinite(q) || !(length > 0) || !std::isfinite(length)) return {};
  return {q.w / length, q.x / length, q.y / length, q.z / length};
}

Vec3 Rotate(const Quaternion& q, const Vec3& v) {
  const Vec3 axis{q.x, q.y, q.z};
  const Vec3 twice = Cross(axis, v) * 2.0;
  return v + twice * q.w + Cross(axis, twice);
}

Quaternion AxisAngle(const Vec3& axis, double degrees) {
  const double half = degrees * std::numbers::pi / 360.0;
  const Vec3 unit = Normalised(axis) * std::sin(half);
  return Normalised(Quaternion{std::cos(half), unit.x, unit.y, unit.z});
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, double t) {
  // q and -q are the same rotation: go toward whichever of them lies the shorter way round.
  double cosine = from.w * to.w + from.x * to.x + from.y * to.y + from.z * to.z;
  const double sign = cosine < 0 ? -1.0 : 1.0;
  cosine *= sign;
  double a = 1.0 - t;
  double b = t * sign;
  // Nearly the same rotation: the sine below would be too small to divide by.
  if (cosine < 0.9995) {
    const double angle = std::acos(cosine);
    a = std::sin((1.0 - t) * angle) / std::sin(angle);
    b = sign * std::sin(t * angle) / std::sin(angle);
  }
  return Normalised(
      {a * from.w + b * to.w, a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z});
}

// With R = Rz(z)·Ry(y)·Rx(x), the bottom row is (-sin y, cos y sin x, cos y cos x) and the first
// column (cos z cos y, sin z cos y, -sin y). When cos y vanishes, z is taken as 0 and x carries the
// whole turn about the common axis.
Vec3 EulerDegrees(const Quaternion& q) {
  const std::array<double, 9> r = RotationMatrix(Normalised(q));
  const double cosineY = std::hypot(r[0], r[3]);
  const double y = std::atan2(-r[6], cosineY);
  if (cosineY < kGimbalLock) {
    // y = +90°: the top row holds (·, sin(x - z), cos(x - z)); y = -90°: (·, -sin(x + z),
    // -cos(x + z)).
    const double x = r[6] < 0 ? std::atan2(r[1], r[2]) : std::atan2(-r[1], -r[2]);
    return {Degrees(x), Degrees(y), 0.0};
  }
  return {Degrees(std::atan2(r[7], r[8])), Degrees(y), Degrees(std::atan2(r[3], r[0]))};
}

Quaternion FromEulerDegrees(const Vec3& degrees) {
  const auto about = [](double angle, const Vec3& axis) {
    const double half = Radians(angle) / 2;
    const double sine = std::sin(half);
    return Quaternion{std::cos(half), axis.x * sine, axis.y * sine, axis.z * sine};
  };
  return Multiply(about(degrees.z, {0, 0, 1}),
                  Multiply(about(degrees.y, {0, 1, 0}), about(degrees.x, {1, 0, 0})));
}

Vec3 NearestEquivalent(const Vec3& angles, const Vec3& previous) {
  if (std::fabs(std::cos(Radians(angles.y))) < kGimbalLock) {
    return NearestLockedSplit(angles, previous);
  }
  const auto nearest = [&](const Vec3& solution) {
    return Vec3{NearestTurn(solution.x, previous.x), NearestTurn(solution.y, previous.y),
                NearestTurn(solution.z, previous.z)};
  };
  const Vec3 same = nearest(angles);
  const Vec3 other = nearest({angles.x + 180, 180 - angles.y, angles.z + 180});
  return SquaredDistance(other, previous) < SquaredDistance(same, previous) ? other : same;
}

Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 product{};
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      double sum = 0;
      for (std::size_t k = 0; k < 4; ++k) sum += a[4 * row + k] * b[4 * k + column];
      product[4 * row + column] = sum;
    }
  }
  return product;
}

// The linear part inverted by its adjugate, the translation carried back through it.
Matrix4x4 InverseAffine(const Matrix4x4& m) {
  const auto at = [&](std::size_t row, std::size_t column) { return m[4 * row + column]; };
  const double c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
  const double c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
  const double c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
  const double determinant = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
  if (determinant == 0 || !std::isfinite(determinant)) return kIdentityMatrix;
  const double f = 1.0 / determinant;
  Matrix4x4 inverse = kIdentityMatrix;
  inverse[0] = c00 * f;
  inverse[1] = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * f;
  inverse[2] = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * f;
  inverse[4] = c01 * f;
  inverse[5] = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * f;
  inverse[6] = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * f;
  inverse[8] = c02 * f;
  inverse[9] = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * f;
  inverse[10] = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * f;
  const Vec3 back = TransformDirection(inverse, {at(0, 3), at(1, 3), at(2, 3)});
  inverse[3] = -back.x;
  inverse[7] = -back.y;
  inverse[11] = -back.z;
  return inverse;
}

Vec3 TransformPoint(const Matrix4x4& m, const Vec3& p) {
  return TransformDirection(m, p) + Vec3{m[3], m[7], m[11]};
}

Vec3 TransformDirection(const Matrix4x4& m, const Vec3& d) {
  return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
          m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

Decomposed Decompose(const Matrix4x4& m) {
  Vec3 x = Column(m, 0);
  const Vec3 y = Column(m, 1);
  const Vec3 z = Column(m, 2);
  Vec3 scale{Length(x), Length(y), Length(z)};
  if (Dot(x, Cross(y, z)) < 0) {
    scale.x = -scale.x;
    x = x * -1.0;
  }
  return {{m[3], m[7], m[11]}, OrthonormalRotation(x, y, z), scale};
}

Matrix4x4 Compose(const Decomposed& parts) {
  const std::array<double, 9> r = RotationMatrix(Normalised(parts.rotation));
  const Vec3& s = parts.scale;
  const Vec3& t = parts.translation;
  return {r[0] * s.x, r[1] * s.y, r[2] * s.z, t.x, r[3] * s.x, r[4] * s.y, r[5] * s.z, t.y,
          r[6] * s.x, r[7] * s.y, r[8] * s.z, t.z, 0,          0,          0,          1};
}
