// 4×4 double matrices and four-double vectors for the pose, skinning and head-tracking code. Plain
// values: every operation works in place on storage the caller owns and allocates nothing, so
// per-frame code may call them freely.
#pragma once

#include <array>

// Stored row by row: element (row r, column c) at index 4r + c. Used with column vectors, so a
// point v becomes M·v, the translation sits in the last column, and in a product M·A the factor A
// acts on the point first.
struct Matrix4 {
  std::array<double, 16> elements{};

  double& operator()(int row, int column) { return elements[4 * row + column]; }
  double operator()(int row, int column) const { return elements[4 * row + column]; }

  bool operator==(const Matrix4&) const = default;
};

// A point carries w = 1, so that it picks up a matrix's translation; a direction carries w = 0.
struct Vector4 {
  double x = 0;
  double y = 0;
  double z = 0;
  double w = 0;

  bool operator==(const Vector4&) const = default;
};

void SetZero(Matrix4& m);
void SetIdentity(Matrix4& m);

// Right-handed rotations by an angle in degrees, converted to radians in single precision like
// every angle of the character files; the sine and cosine of that are then taken in double. So
// 90° leaves a cosine of about −4.4e-8, not 0.
void SetRotationX(double degrees, Matrix4& m);
void SetRotationY(double degrees, Matrix4& m);
void SetRotationZ(double degrees, Matrix4& m);

void SetTranslation(double x, double y, double z, Matrix4& m);
void SetScaling(double sx, double sy, double sz, Matrix4& m);

void CopyMatrix(Matrix4& destination, const Matrix4& source);

// target ← target · factor. Transforms are composed left to right with it: T·S·Rz·Ry·Rx applies
// Rx to a point first and T last. target and factor may be the same matrix.
void PostMultiply(Matrix4& target, const Matrix4& factor);

// v ← M·v over all four components, w included.
void TransformPoint(Vector4& v, const Matrix4& m);
