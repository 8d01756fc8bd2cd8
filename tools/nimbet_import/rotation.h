// Rotations for the import: quaternions and row-major matrices as the model files give them, and
// the scene's angles. A joint's scene angles (x, y, z) in degrees turn a point about x first, then
// y, then z: R = Rz(z) · Ry(y) · Rx(x), the order in which the program composes them.
#pragma once

#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/source_model.h"

Quaternion Multiply(const Quaternion& a, const Quaternion& b);  // a after b
Quaternion Conjugate(const Quaternion& q);
Quaternion Normalised(const Quaternion& q);  // the identity for a zero or non-finite quaternion
Vec3 Rotate(const Quaternion& q, const Vec3& v);
// A rotation of `degrees` about a unit axis of the character's space.
Quaternion AxisAngle(const Vec3& axis, double degrees);
// From `from` (t = 0) to `to` (t = 1) at an even pace, the shorter way round.
Quaternion Slerp(const Quaternion& from, const Quaternion& to, double t);

// The scene's angles of a unit quaternion, in degrees, and back.
Vec3 EulerDegrees(const Quaternion& q);
Quaternion FromEulerDegrees(const Vec3& degrees);
// Of the angle triples that give the same rotation as `angles` (the other solution
// (x + 180, 180 - y, z + 180), any turns of 360, and at y = ±90° any split between x and z of
// their common turn), the one nearest `previous`: keys in a row then never jump by a whole turn
// or flip between solutions.
Vec3 NearestEquivalent(const Vec3& angles, const Vec3& previous);

Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b);
// The inverse of an affine matrix; the identity when it has none.
Matrix4x4 InverseAffine(const Matrix4x4& m);
Vec3 TransformPoint(const Matrix4x4& m, const Vec3& p);
Vec3 TransformDirection(const Matrix4x4& m, const Vec3& d);  // the linear part only

struct Decomposed {
  Vec3 translation;
  Quaternion rotation;
  Vec3 scale{1, 1, 1};
};
// Translation, rotation and scale of an affine matrix m = T · R · S; a negative determinant turns
// up as a negative x scale.
Decomposed Decompose(const Matrix4x4& m);
Matrix4x4 Compose(const Decomposed& parts);
