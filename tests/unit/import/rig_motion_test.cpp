/*
 * Tests TurnedEuler against the program's own joint evaluation. A turn given in the character's
 * space is converted to Euler angles for one joint and keyed on it. It must then rotate that joint
 * and every joint after it in the chain about that joint, just as the turn itself would. It also
 * checks that no turn keeps the rest angles, that small turns keep the rest solution, and that
 * AxisAngle turns right-handed about a normalised axis.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "anim/joint_pose.h"
#include "maths/curve.h"
#include "scene/scene_records.h"
#include "tests/unit/import/rig_test_models.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// The program's rotations go through single-precision radians.
constexpr double kTolerance = 1e-5;

Quaternion RandomRotation(std::mt19937& engine) {
  std::normal_distribution<double> normal;
  // Four independent normal samples, normalised, give a rotation drawn uniformly.
  return Normalised({normal(engine), normal(engine), normal(engine), normal(engine)});
}

// A chain of four joints, each turned every which way from its parent, so that turns in the
// character's space and the joints' own axes differ at every link.
Rig TwistedChain() {
  // A fixed seed gives the same chain on every run.
  std::mt19937 engine(11);
  Rig rig;
  for (std::int32_t index = 0; index < 4; ++index) {
    RigJoint joint;
    joint.name = "joint" + std::to_string(index);
    joint.parent = index - 1;
    joint.restTranslation = index == 0 ? Vec3{0, -48, 0} : Vec3{0, 12, 3};
    joint.restRotation = RandomRotation(engine);
    joint.restEuler = EulerDegrees(joint.restRotation);
    joint.worldRotation = index == 0
                              ? joint.restRotation
                              : Multiply(rig.joints.back().worldRotation, joint.restRotation);
    rig.joints.push_back(joint);
  }
  return rig;
}

// Builds the program's joints from the rig and gives the turned joint one-key rotation curves,
// then evaluates them at frame 1. A negative index leaves the rig at rest.
std::vector<std::unique_ptr<JOINT>> Posed(const Rig& rig, std::int32_t turned, const Vec3& angles) {
  std::vector<std::unique_ptr<JOINT>> joints = ProgramJoints(rig);
  if (turned >= 0) {
    JOINT& joint = *joints[static_cast<std::size_t>(turned)];
    joint.rotateX = OneKeyCurve(angles.x);
    joint.rotateY = OneKeyCurve(angles.y);
    joint.rotateZ = OneKeyCurve(angles.z);
  }
  bool changed = false;
  EvaluateJoints(joints, 1, 1, true, changed);
  return joints;
}

void ExpectRotation(const JOINT& joint, const Quaternion& expected) {
  // The expected 3x3 block is read from the composed matrix row by row, at index 4 * row + column.
  const Matrix4x4 rotation = Compose({{}, expected, {1, 1, 1}});
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_NEAR(joint.worldMatrix(row, column),
                  rotation[static_cast<std::size_t>(4 * row + column)], kTolerance)
          << row << ", " << column;
    }
  }
}

void ExpectNear(const Vec3& actual, const Vec3& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// For each joint, fifty random turns are applied. Each joint from the turned one to the chain's
// end must gain the turn on its rest world rotation, and its position must swing about the turned
// joint's rest position. Positions get a looser tolerance because the curves are evaluated in
// single precision.
TEST(TurnedEuler, TurnsTheJointsSubtreeAboutItInTheCharactersSpace) {
  const Rig rig = TwistedChain();
  const std::vector<std::unique_ptr<JOINT>> rest = Posed(rig, -1, {});
  std::mt19937 engine(5);
  for (std::int32_t index = 0; index < 4; ++index) {
    for (int i = 0; i < 50; ++i) {
      const Quaternion turn = RandomRotation(engine);
      const std::vector<std::unique_ptr<JOINT>> posed =
          Posed(rig, index, TurnedEuler(rig, index, turn));
      const Vec3 pivot = WorldPosition(*rest[static_cast<std::size_t>(index)]);
      for (std::size_t joint = static_cast<std::size_t>(index); joint < rig.joints.size();
           ++joint) {
        SCOPED_TRACE(testing::Message() << "joint " << index << " turned, joint " << joint);
        ExpectRotation(*posed[joint], Multiply(turn, rig.joints[joint].worldRotation));
        ExpectNear(WorldPosition(*posed[joint]),
                   pivot + Rotate(turn, WorldPosition(*rest[joint]) - pivot), 1e-3);
      }
    }
  }
}

TEST(TurnedEuler, NoTurnKeepsTheRestAngles) {
  const Rig rig = TwistedChain();
  for (std::int32_t index = 0; index < 4; ++index) {
    const Vec3 angles = TurnedEuler(rig, index, {});
    ExpectNear(angles, rig.joints[static_cast<std::size_t>(index)].restEuler, 1e-4);
  }
}

TEST(TurnedEuler, SmallTurnsStayNearTheRestAnglesWhateverTheirSolution) {
  // Rest angles in the other solution: (180, 100, 180) is 80° about y. A small turn must not
  // flip to the first solution, which keys between them would sweep through.
  Rig rig;
  RigJoint joint;
  joint.restEuler = {180, 100, 180};
  joint.restRotation = FromEulerDegrees(joint.restEuler);
  joint.worldRotation = joint.restRotation;
  rig.joints.push_back(joint);
  ExpectNear(TurnedEuler(rig, 0, AxisAngle({0, 1, 0}, 5)), {180, 95, 180}, 1e-4);
}

TEST(AxisAngle, TurnsRightHandedAboutTheAxisMadeUnit) {
  // An axis of (0, 0, 3) acts as +z, taking x to y. An axis of (0, -2, 0) acts as -y, taking x to
  // +z. A zero axis leaves the vector unchanged.
  ExpectNear(Rotate(AxisAngle({0, 0, 3}, 90), {1, 0, 0}), {0, 1, 0}, 1e-12);
  ExpectNear(Rotate(AxisAngle({0, -2, 0}, 90), {1, 0, 0}), {0, 0, 1}, 1e-12);
  ExpectNear(Rotate(AxisAngle({0, 0, 0}, 90), {1, 2, 3}), {1, 2, 3}, 1e-12);
}

}  // namespace
