#include "maths/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/unit/case_name.h"

namespace {

// Written as the matrix reads, row by row, which is also the storage order.
using Rows = std::array<double, 16>;

// The rotations go through a single-precision angle: 30° has a sine of 0.5000000126 and 90° a
// cosine of −4.4e-8, hence a tolerance instead of exact comparisons.
constexpr double kTolerance = 1e-6;

constexpr double kCos30 = 0.8660254037844386;  // √3 / 2

void ExpectMatrixNear(const Matrix4& actual, const Rows& expected) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(actual(row, column), expected[4 * row + column], kTolerance)
          << "at row " << row << ", column " << column;
    }
  }
}

void ExpectVectorNear(const Vector4& actual, const Vector4& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
  EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

Matrix4 FromRows(const Rows& rows) {
  Matrix4 m;
  m.elements = rows;
  return m;
}

struct SetterCase {
  const char* name;
  void (*set)(Matrix4&);
  Rows expected;
};

class MatrixSetterTest : public testing::TestWithParam<SetterCase> {};

TEST_P(MatrixSetterTest, OverwritesEveryElement) {
  Matrix4 m;
  m.elements.fill(7.0);  // what a reused matrix may hold
  GetParam().set(m);
  ExpectMatrixNear(m, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, MatrixSetterTest,
    testing::Values(
        SetterCase{"Zero", [](Matrix4& m) { SetZero(m); },
                   {0, 0, 0, 0,
                    0, 0, 0, 0,
                    0, 0, 0, 0,
                    0, 0, 0, 0}},
        SetterCase{"Identity", [](Matrix4& m) { SetIdentity(m); },
                   {1, 0, 0, 0,
                    0, 1, 0, 0,
                    0, 0, 1, 0,
                    0, 0, 0, 1}},
        SetterCase{"RotationX", [](Matrix4& m) { SetRotationX(30, m); },
                   {1, 0,      0,       0,
                    0, kCos30, -0.5,    0,
                    0, 0.5,    kCos30,  0,
                    0, 0,      0,       1}},
        SetterCase{"RotationY", [](Matrix4& m) { SetRotationY(30, m); },
                   {kCos30, 0, 0.5,    0,
                    0,      1, 0,      0,
                    -0.5,   0, kCos30, 0,
                    0,      0, 0,      1}},
        SetterCase{"RotationZ", [](Matrix4& m) { SetRotationZ(30, m); },
                   {kCos30, -0.5,   0, 0,
                    0.5,    kCos30, 0, 0,
                    0,      0,      1, 0,
                    0,      0,      0, 1}},
        SetterCase{"Translation", [](Matrix4& m) { SetTranslation(2, -3, 4, m); },
                   {1, 0, 0, 2,
                    0, 1, 0, -3,
                    0, 0, 1, 4,
                    0, 0, 0, 1}},
        SetterCase{"Scaling", [](Matrix4& m) { SetScaling(2, -3, 4, m); },
                   {2, 0,  0, 0,
                    0, -3, 0, 0,
                    0, 0,  4, 0,
                    0, 0,  0, 1}}),
    CaseName<SetterCase>);

TEST(Matrix, StoresRowByRowWithTranslationInTheLastColumn) {
  Matrix4 m;
  SetTranslation(2, -3, 4, m);
  EXPECT_EQ(m.elements[3], 2);
  EXPECT_EQ(m.elements[7], -3);
  EXPECT_EQ(m.elements[11], 4);
  EXPECT_EQ(m.elements[15], 1);
}

struct QuarterTurnCase {
  const char* name;  // the axis
  void (*setRotation)(double, Matrix4&);
  Vector4 point;
  Vector4 expected;
};

class QuarterTurnTest : public testing::TestWithParam<QuarterTurnCase> {};

// Right-handed: a quarter turn about each axis takes the next axis to the one after it.
TEST_P(QuarterTurnTest, TurnsCounterclockwiseSeenFromThePositiveAxis) {
  Matrix4 rotation;
  GetParam().setRotation(90, rotation);
  Vector4 v = GetParam().point;
  TransformPoint(v, rotation);
  ExpectVectorNear(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, QuarterTurnTest,
    testing::Values(QuarterTurnCase{"Z", SetRotationZ, {1, 0, 0, 1}, {0, 1, 0, 1}},
                    QuarterTurnCase{"X", SetRotationX, {0, 1, 0, 1}, {0, 0, 1, 1}},
                    QuarterTurnCase{"Y", SetRotationY, {0, 0, 1, 1}, {1, 0, 0, 1}}),
    CaseName<QuarterTurnCase>);

TEST(Matrix, PostMultiplySquaresInPlace) {
  Matrix4 m = FromRows({1, 2, 0, 4,
                        0, 1, 1, 0,
                        3, 0, 1, 5,
                        0, 0, 0, 1});
  PostMultiply(m, m);
  ExpectMatrixNear(m, {1, 4, 2, 8,
                       3, 1, 2, 5,
                       6, 6, 1, 22,
                       0, 0, 0, 1});
}

TEST(Matrix, ComposedLeftToRightTheLastFactorActsFirst) {
  Matrix4 composed;
  Matrix4 factor;
  SetTranslation(10, 20, 30, composed);
  SetScaling(2, 2, 2, factor);
  PostMultiply(composed, factor);
  SetRotationZ(90, factor);
  PostMultiply(composed, factor);
  SetRotationY(90, factor);
  PostMultiply(composed, factor);
  SetRotationX(90, factor);
  PostMultiply(composed, factor);

  // By hand, one factor at a time: Rx (1, 2, 3) = (1, −3, 2); Ry gives (2, −3, −1); Rz gives
  // (3, 2, −1); S gives (6, 4, −2); T gives (16, 24, 28).
  Vector4 point{1, 2, 3, 1};
  TransformPoint(point, composed);
  ExpectVectorNear(point, {16, 24, 28, 1});
}

struct TransformCase {
  Vector4 input;
  Vector4 expected;
};

class TransformPointTest : public testing::TestWithParam<TransformCase> {};

// A full matrix, bottom row included, so every output reads all four inputs; an update that
// overwrote x before computing z would be caught.
TEST_P(TransformPointTest, MultipliesAllFourComponents) {
  const Matrix4 m = FromRows({1, 2, 0, 4,
                              0, 1, 1, 0,
                              3, 0, 1, 5,
                              0, 1, 0, 2});
  Vector4 v = GetParam().input;
  TransformPoint(v, m);
  EXPECT_EQ(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, TransformPointTest,
    testing::Values(TransformCase{{1, 2, 3, 1}, {9, 5, 11, 4}},   // a point: translated
                    TransformCase{{1, 2, 3, 0}, {5, 5, 6, 2}}));  // a direction: not

}  // namespace
