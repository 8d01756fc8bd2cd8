#include "maths/matrix.h"

#include "maths/angles.h"

#include <cmath>

namespace {

struct SineCosine {
  double sine;
  double cosine;
};

SineCosine SineCosineOfDegrees(double degrees) {
  const double radians = DegreesToRadians(degrees);
  return {std::sin(radians), std::cos(radians)};
}

}  // namespace

void SetZero(Matrix4& m) { m.elements.fill(0.0); }

void SetIdentity(Matrix4& m) {
  SetZero(m);
  for (int i = 0; i < 4; ++i) m(i, i) = 1.0;
}

void SetRotationX(double degrees, Matrix4& m) {
  const auto [sine, cosine] = SineCosineOfDegrees(degrees);
  SetIdentity(m);
  m(1, 1) = cosine;
  m(1, 2) = -sine;
  m(2, 1) = sine;
  m(2, 2) = cosine;
}

void SetRotationY(double degrees, Matrix4& m) {
  const auto [sine, cosine] = SineCosineOfDegrees(degrees);
  SetIdentity(m);
  m(0, 0) = cosine;
  m(0, 2) = sine;
  m(2, 0) = -sine;
  m(2, 2) = cosine;
}

void SetRotationZ(double degrees, Matrix4& m) {
  const auto [sine, cosine] = SineCosineOfDegrees(degrees);
  SetIdentity(m);
  m(0, 0) = cosine;
  m(0, 1) = -sine;
  m(1, 0) = sine;
  m(1, 1) = cosine;
}

void SetTranslation(double x, double y, double z, Matrix4& m) {
  SetIdentity(m);
  m(0, 3) = x;
  m(1, 3) = y;
  m(2, 3) = z;
}

void SetScaling(double sx, double sy, double sz, Matrix4& m) {
  SetZero(m);
  m(0, 0) = sx;
  m(1, 1) = sy;
  m(2, 2) = sz;
  m(3, 3) = 1.0;
}

void CopyMatrix(Matrix4& destination, const Matrix4& source) { destination = source; }

void PostMultiply(Matrix4& target, const Matrix4& factor) {
  // Every element of the product reads a whole row of target, so writing into target before the
  // last one is formed would corrupt the rest; squaring (factor = target) needs the same care.
  Matrix4 product;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += target(row, k) * factor(k, column);
      product(row, column) = sum;
    }
  }
  CopyMatrix(target, product);
}

void TransformPoint(Vector4& v, const Matrix4& m) {
  const Vector4 p = v;  // every output component reads all four inputs
  v.x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3) * p.w;
  v.y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3) * p.w;
  v.z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3) * p.w;
  v.w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3) * p.w;
}
