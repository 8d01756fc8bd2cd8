/*
 * Tests the importer's quaternion, Euler angle and affine matrix helpers against the program's own
 * matrix builders. A seeded random generator gives repeatable quaternions, vectors and scales.
 * ProgramRotation rebuilds the matrix the program makes from a joint's angles, and
 * ExpectSameRotation compares its 3 × 3 block with Compose of a quaternion. The cases cover
 * product order and handedness, normalising degenerate quaternions, slerp, Euler conversion
 * through gimbal lock, picking the angles nearest a previous set, and inverting, composing and
 * decomposing affine matrices.
 */
#include "tools/nimbet_import/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "maths/matrix.h"

namespace {

// The program turns angles into radians in single precision, which is good to about 2e-7.
constexpr double kProgramTolerance = 1e-6;
// For computations done wholly in double precision.
constexpr double kTolerance = 1e-9;

class RandomValues {
 public:
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine_);
  }
  Vec3 Vector(double range) {
    return {Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)};
  }
  // Normalising four independent normal samples gives a direction uniform on the 4-sphere, so the
  // rotations are uniformly spread.
  Quaternion UnitQuaternion() {
    std::normal_distribution<double> normal;
    return Normalised({normal(engine_), normal(engine_), normal(engine_), normal(engine_)});
  }

 private:
  // A fixed seed makes every run draw the same values, so a failure can be repeated.
  std::mt19937 engine_{20240611};
};

// The rotation the program builds from a joint's angles, as ComposeWorldMatrix does.
Matrix4 ProgramRotation(const Vec3& degrees) {
  // identity · Rz · Ry · Rx, so a vector is turned about x first, then y, then z.
  Matrix4 rotation;
  SetIdentity(rotation);
  Matrix4 factor;
  SetRotationZ(degrees.z, factor);
  PostMultiply(rotation, factor);
  SetRotationY(degrees.y, factor);
  PostMultiply(rotation, factor);
  SetRotationX(degrees.x, factor);
  PostMultiply(rotation, factor);
  return rotation;
}

Matrix4x4 RotationOnly(const Quaternion& q) { return Compose({{}, q, {1, 1, 1}}); }

void ExpectSameRotation(const Matrix4& program, const Quaternion& q, const Vec3& angles) {
  const Matrix4x4 expected = RotationOnly(q);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Matrix4x4 is read as a flat row-major array, element (row, column) at 4 · row + column.
      // Only the rotation block is compared.
      EXPECT_NEAR(program(row, column), expected[static_cast<std::size_t>(4 * row + column)],
                  kProgramTolerance)
          << "angles " << angles.x << ", " << angles.y << ", " << angles.z << " at " << row << ", "
          << column;
    }
  }
}

void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, double tolerance) {
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

void ExpectVectorNear(const Vec3& actual, const Vec3& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Quaternions, ProductTurnsByTheRightFactorFirst) {
  RandomValues random;
  for (int i = 0; i < 100; ++i) {
    const Quaternion a = random.UnitQuaternion();
    const Quaternion b = random.UnitQuaternion();
    const Vec3 v = random.Vector(10);
    // Multiply(a, b) turns by b first. The second check shows the conjugate undoes a unit
    // quaternion.
    ExpectVectorNear(Rotate(Multiply(a, b), v), Rotate(a, Rotate(b, v)), kTolerance);
    ExpectVectorNear(Rotate(Conjugate(a), Rotate(a, v)), v, kTolerance);
  }
}

TEST(Quaternions, TurnRightHandedLikeTheProgramsMatrices) {
  const double half = std::sqrt(0.5);
  // A quarter turn about z carries x to y, about x carries y to z, about y carries z to x.
  ExpectVectorNear(Rotate({half, 0, 0, half}, {1, 0, 0}), {0, 1, 0}, kTolerance);
  ExpectVectorNear(Rotate({half, half, 0, 0}, {0, 1, 0}), {0, 0, 1}, kTolerance);
  ExpectVectorNear(Rotate({half, 0, half, 0}, {0, 0, 1}), {1, 0, 0}, kTolerance);
}

TEST(Quaternions, NormalisedGivesTheIdentityForWhatHasNoDirection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // Zero, NaN, infinite, and overflowing (1e300 squared becomes infinity) components have no
  // usable length, so each must come back as the identity.
  for (const Quaternion& bad : {Quaternion{0, 0, 0, 0}, Quaternion{nan, 0, 0, 1},
                                Quaternion{infinity, 0, 0, 0}, Quaternion{1e300, 1e300, 0, 0}}) {
    const Quaternion q = Normalised(bad);
    EXPECT_EQ(q.w, 1.0);
    EXPECT_EQ(q.x + q.y + q.z, 0.0);
  }
  // Fields are w, x, y, z, so y = 3 and z = 4. The length is 5, giving 0.6 and 0.8.
  const Quaternion q = Normalised({0, 0, 3, 4});
  EXPECT_DOUBLE_EQ(q.y, 0.6);
  EXPECT_DOUBLE_EQ(q.z, 0.8);
}

// The turn goes from 10° to 130° about y. The negated target must still take the 120° way, not
// 240°, and t = 0.25 must land at 40°.
TEST(Quaternions, SlerpTurnsTheShorterWayAtAnEvenPace) {
  const Quaternion from = FromEulerDegrees({0, 10, 0});
  const Quaternion to = FromEulerDegrees({0, 130, 0});
  const Quaternion negated{-to.w, -to.x, -to.y, -to.z};  // the same rotation, the other sign
  for (const Quaternion& target : {to, negated}) {
    for (const double t : {0.0, 0.25, 0.5, 1.0}) {
      const Vec3 expected = Rotate(FromEulerDegrees({0, 10 + 120 * t, 0}), {1, 0, 0});
      ExpectVectorNear(Rotate(Slerp(from, target, t), {1, 0, 0}), expected, kTolerance);
    }
  }
}

TEST(SceneAngles, ComposeInTheProgramToTheQuaternionsRotation) {
  RandomValues random;
  for (int i = 0; i < 2000; ++i) {
    const Quaternion q = random.UnitQuaternion();
    const Vec3 angles = EulerDegrees(q);
    ExpectSameRotation(ProgramRotation(angles), q, angles);
    // EulerDegrees keeps y within ±90; the other solution would have |y| above 90.
    ASSERT_LE(std::fabs(angles.y), 90.0);
  }
}

TEST(SceneAngles, SurviveGimbalLock) {
  RandomValues random;
  // Covers exactly ±90° and angles within 1e-7° of it, including one just past the pole.
  for (const double y : {90.0, -90.0, 89.9999999, -89.9999999, 90.0000001}) {
    for (int i = 0; i < 200; ++i) {
      const Quaternion q =
          FromEulerDegrees({random.Uniform(-180, 180), y, random.Uniform(-180, 180)});
      const Vec3 angles = EulerDegrees(q);
      ExpectSameRotation(ProgramRotation(angles), q, angles);
    }
  }
}

TEST(SceneAngles, FromEulerDegreesIsTheProgramsRotation) {
  RandomValues random;
  for (int i = 0; i < 500; ++i) {
    // Up to ±400° per axis, so angles beyond a full turn are covered as well.
    const Vec3 angles = random.Vector(400);
    ExpectSameRotation(ProgramRotation(angles), FromEulerDegrees(angles), angles);
  }
}

struct EquivalentCase {
  Vec3 angles;
  Vec3 previous;
  Vec3 expected;
};

TEST(SceneAngles, NearestEquivalentTakesTurnsTheOtherSolutionAndSplitsAtGimbalLock) {
  // Case two traced: x = 10 is more than 180 below 355, so it becomes 370. z = 30 is more than 180
  // above -340, so it becomes -330. y already matches.
  const EquivalentCase cases[] = {
      {{10, 20, 30}, {10, 20, 30}, {10, 20, 30}},
      // Whole turns, each angle on its own.
      {{10, 20, 30}, {355, 20, -340}, {370, 20, 30 - 360}},
      {{-179, 0, 179}, {179, 0, -179}, {181, 0, -181}},
      // The other solution (x + 180, 180 - y, z + 180) is nearer.
      {{-170, 10, -170}, {10, 170, 10}, {10, 170, 10}},
      {{0, 80, 0}, {180, 100, 180}, {180, 100, 180}},
      // At y = 90° only x - z counts, at -90° only x + z: both move halfway to it.
      {{100, 90, 0}, {10, 89, 20}, {65, 90, -35}},
      {{100, -90, 0}, {10, -89, 20}, {45, -90, 55}},
      {{0, 90, 0}, {350, 90, 20}, {365, 90, 5}},
  };
  for (const EquivalentCase& c : cases) {
    ExpectVectorNear(NearestEquivalent(c.angles, c.previous), c.expected, kTolerance);
  }
}

TEST(SceneAngles, NearestEquivalentKeepsTheRotationAndStaysWithinHalfATurn) {
  RandomValues random;
  for (int i = 0; i < 1000; ++i) {
    // One draw in four is locked, alternating y = 90 and y = -90 by i % 8.
    const bool locked = i % 4 == 0;
    const Quaternion q =
        locked ? FromEulerDegrees({random.Uniform(-180, 180), i % 8 == 0 ? 90.0 : -90.0,
                                   random.Uniform(-180, 180)})
               : random.UnitQuaternion();
    const Vec3 previous = random.Vector(360);
    const Vec3 nearest = NearestEquivalent(EulerDegrees(q), previous);
    ExpectSameRotation(ProgramRotation(nearest), q, nearest);
    EXPECT_LE(std::fabs(nearest.x - previous.x), 180.0 + kTolerance);
    EXPECT_LE(std::fabs(nearest.y - previous.y), 180.0 + kTolerance);
    EXPECT_LE(std::fabs(nearest.z - previous.z), 180.0 + kTolerance);
  }
}

TEST(AffineMatrices, InverseUndoesTheMatrix) {
  RandomValues random;
  for (int i = 0; i < 200; ++i) {
    const Matrix4x4 m =
        Compose({random.Vector(50),
                 random.UnitQuaternion(),
                 {random.Uniform(0.1, 3), random.Uniform(-3, -0.1), random.Uniform(0.1, 3)}});
    ExpectMatrixNear(Multiply(m, InverseAffine(m)), kIdentityMatrix, 1e-9);
    ExpectMatrixNear(Multiply(InverseAffine(m), m), kIdentityMatrix, 1e-9);
  }
}

TEST(AffineMatrices, WithoutAnInverseGiveTheIdentity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Matrix4x4 flat = kIdentityMatrix;
  // Zeroing element 10 removes the z scale, which leaves the matrix with no inverse.
  flat[10] = 0;
  Matrix4x4 broken = kIdentityMatrix;
  broken[5] = nan;
  EXPECT_EQ(InverseAffine(flat), kIdentityMatrix);
  EXPECT_EQ(InverseAffine(broken), kIdentityMatrix);
}

TEST(AffineMatrices, ProductAppliesTheRightFactorFirst) {
  const Matrix4x4 shift{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const Matrix4x4 doubling{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  // doubling applies first: (1, 1, 1) → (2, 2, 2) → (7, 2, 2). In the other order, (6, 1, 1) →
  // (12, 2, 2). A direction ignores the shift and gives (2, 2, 2).
  ExpectVectorNear(TransformPoint(Multiply(shift, doubling), {1, 1, 1}), {7, 2, 2}, kTolerance);
  ExpectVectorNear(TransformPoint(Multiply(doubling, shift), {1, 1, 1}), {12, 2, 2}, kTolerance);
  ExpectVectorNear(TransformDirection(Multiply(shift, doubling), {1, 1, 1}), {2, 2, 2}, kTolerance);
}

TEST(AffineMatrices, DecomposeTakesApartWhatComposeBuilt) {
  RandomValues random;
  for (int i = 0; i < 200; ++i) {
    const Decomposed parts{
        random.Vector(50),
        random.UnitQuaternion(),
        {random.Uniform(-3, -0.1), random.Uniform(0.1, 3), random.Uniform(0.1, 3)}};
    const Decomposed found = Decompose(Compose(parts));
    ExpectVectorNear(found.translation, parts.translation, kTolerance);
    ExpectVectorNear(found.scale, parts.scale, kTolerance);
    ExpectMatrixNear(Compose(found), Compose(parts), kTolerance);
  }
}

TEST(AffineMatrices, AMirrorDecomposesToANegativeXScale) {
  RandomValues random;
  // Each mirror flips an odd number of axes. Decompose puts the sign on x, as (-2, 3, 4), and
  // folds the rest into the rotation.
  for (const Vec3& mirror : {Vec3{1, -1, 1}, Vec3{1, 1, -1}, Vec3{-1, -1, -1}}) {
    const Matrix4x4 m =
        Compose({{1, 2, 3}, random.UnitQuaternion(), {2 * mirror.x, 3 * mirror.y, 4 * mirror.z}});
    const Decomposed found = Decompose(m);
    ExpectVectorNear(found.scale, {-2, 3, 4}, kTolerance);
    ExpectMatrixNear(Compose(found), m, kTolerance);
  }
}

TEST(AffineMatrices, DecomposeGivesARotationForAnyMatrix) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = 1e300;
  std::vector<Matrix4x4> bad = {Matrix4x4{}, Matrix4x4{huge, huge, huge, 0, huge, huge},
                                Matrix4x4{nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                // A zero x scale and a shear.
                                Matrix4x4{0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  for (const Matrix4x4& m : bad) {
    const Quaternion q = Decompose(m).rotation;
    // Whatever the input, the rotation must come back as a unit quaternion.
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-12);
  }
}

}  // namespace
