/*
 * Checks joint evaluation on skeletons built in code. Each joint gets a world matrix from its
 * parent and its curves at the frame. It also gets an inverse bind matrix from the curves at the
 * bind frame, and a skin matrix joining the two. The tests push points through these matrices and
 * compare them with hand-worked positions. The fourth argument of EvaluateJoints chooses curves or
 * the stored rotation, and the last one reports whether any joint was evaluated. Other tests cover
 * bad parent indices, NaN containment and the per-node translation cache.
 */
#include "anim/joint_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "maths/matrix.h"
#include "scene/scene_records.h"
#include "tests/unit/anim/pose_fixtures.h"
#include "tests/unit/case_name.h"

namespace {

// Rotations go through single-precision angles: cos 90° comes out near −4.4e-8.
constexpr double kTolerance = 1e-6;

void ExpectVectorNear(const Vector4& actual, const Vector4& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
  EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// TransformPoint writes into its vector, so the point is taken by value and the transformed copy
// is returned.
Vector4 Transformed(const Matrix4& m, Vector4 v) {
  TransformPoint(v, m);
  return v;
}

// Compares all 16 elements with the identity and streams the index of any element that fails.
void ExpectIdentity(const Matrix4& m) {
  Matrix4 identity;
  SetIdentity(identity);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.elements[i], identity.elements[i], kTolerance) << i;
}

// Builds a one-joint skeleton and lets the caller set its fields before evaluation.
std::vector<std::unique_ptr<JOINT>> OneJoint(const std::function<void(JOINT&)>& setUp) {
  std::vector<std::unique_ptr<JOINT>> joints;
  joints.push_back(std::make_unique<JOINT>());
  setUp(*joints.back());
  return joints;
}

TEST(EvaluateJoints, KneeBentQuarterTurnCarriesItsPoints) {
  auto joints = HipAndKnee();
  bool sceneChanged = false;
  // Plays at frame 10 against bind frame 0; passing true takes the rotation from the curves.
  EvaluateJoints(joints, kKneeBentFrame, kBindFrame, true, sceneChanged);
  const JOINT& knee = *joints[kKnee];
  // World: T(2,0,0)·Rz(90°); the knee's origin sits at (2, 0, 0) and its X axis points along Y.
  ExpectVectorNear(Transformed(knee.worldMatrix, {0, 0, 0, 1}), {2, 0, 0, 1});
  ExpectVectorNear(Transformed(knee.worldMatrix, {1, 0, 0, 1}), {2, 1, 0, 1});
  // Skin: T(2)·Rz(90°)·T(−2): (3,0,0) → (1,0,0) → (0,1,0) → (2,1,0).
  ExpectVectorNear(Transformed(knee.skinMatrix, {3, 0, 0, 1}), {2, 1, 0, 1});
  // The point (4,0,1) goes the same way off the turning plane: (2,0,1) → (0,2,1) → (2,2,1). Its Z
  // is carried along unchanged.
  ExpectVectorNear(Transformed(knee.skinMatrix, {4, 0, 1, 1}), {2, 2, 1, 1});
  // The knee's bind pose is only the translation of 2, so the inverse bind carries the knee's bind
  // origin back to zero.
  ExpectVectorNear(Transformed(knee.inverseBindMatrix, {2, 0, 0, 1}), {0, 0, 0, 1});
  // The hip has no curves, so its world and bind matrices agree and its skin is identity.
  ExpectIdentity(joints[kHip]->skinMatrix);
  // The rotation taken from the curves is written back to the joint in degrees.
  EXPECT_NEAR(knee.currentRotation[2], 90.0, 1e-12);
  EXPECT_TRUE(sceneChanged);
}

TEST(EvaluateJoints, PausedUsesTheStoredRotationNotTheCurves) {
  auto joints = HipAndKnee();
  joints[kKnee]->currentRotation = {0.0, 0.0, 90.0};
  bool sceneChanged = false;
  // At the bind frame the curves say 0°; the user's 90° wins while paused, and is kept.
  EvaluateJoints(joints, kBindFrame, kBindFrame, false, sceneChanged);
  // The stored 90° turns (3,0,0) to (2,1,0), exactly as the curve does at frame 10.
  ExpectVectorNear(Transformed(joints[kKnee]->skinMatrix, {3, 0, 0, 1}), {2, 1, 0, 1});
  EXPECT_EQ(joints[kKnee]->currentRotation[2], 90.0);
}

TEST(EvaluateJoints, ThePosedRotationNeverEntersTheBindPose) {
  auto joints = HipAndKnee();
  joints[kKnee]->currentRotation = {0.0, 0.0, 45.0};
  bool sceneChanged = false;
  // Paused at the bent frame with 45° stored. The inverse bind still comes from the bind-frame
  // curves, a pure translation by −2, so (3,0,0) maps to (1,0,0) rather than to a turned point.
  EvaluateJoints(joints, kKneeBentFrame, kBindFrame, false, sceneChanged);
  ExpectVectorNear(Transformed(joints[kKnee]->inverseBindMatrix, {2, 0, 0, 1}), {0, 0, 0, 1});
  ExpectVectorNear(Transformed(joints[kKnee]->inverseBindMatrix, {3, 0, 0, 1}), {1, 0, 0, 1});
}

// Orientation Z 90° turns the joint's own Y axis onto world −X; the rotate-Y curve turns about it.
TEST(EvaluateJoints, OrientationAppliedInWorldAndUndoneInBindPose) {
  auto joints = OneJoint([](JOINT& joint) {
    joint.jointOrientation = {0, 0, 90, 1};
    joint.translateX = Constant(2.0);
    joint.rotateY = Keys({{0, 0.0}, {10, 90.0}});
  });
  bool sceneChanged = false;
  // The rotateY curve reaches 90° at frame 10 and is 0 at bind frame 0, so the bind pose is
  // T(2)·Rz(90).
  EvaluateJoints(joints, 10, 0, true, sceneChanged);
  const JOINT& joint = *joints[0];
  // T(2)·Rz(90)·Ry(90): (1,0,0) → (0,0,−1) → (0,0,−1) → (2,0,−1).
  ExpectVectorNear(Transformed(joint.worldMatrix, {1, 0, 0, 1}), {2, 0, -1, 1});
  // A point on the turning axis stays; one off it turns about world −X.
  ExpectVectorNear(Transformed(joint.skinMatrix, {3, 0, 0, 1}), {3, 0, 0, 1});
  // Worked through the skin: (2,0,1) → (0,0,1) → Rz(−90) gives (0,0,1) → Ry(90) gives (1,0,0) →
  // Rz(90) gives (0,1,0) → (2,1,0).
  ExpectVectorNear(Transformed(joint.skinMatrix, {2, 0, 1, 1}), {2, 1, 0, 1});
}

// Each setUp runs on both joints, so the knee keeps its parent and its X translation of 2
// alongside the change.
struct BindCase {
  std::string name;
  std::function<void(JOINT&)> setUp;
};

class SkinAtTheBindFrame : public testing::TestWithParam<BindCase> {};

// Frame and bind frame are both 3, so world equals bind. World · inverse bind must then be
// identity, whatever orientation, scale or rotation the joints carry.
TEST_P(SkinAtTheBindFrame, IsIdentity) {
  auto joints = HipAndKnee();
  GetParam().setUp(*joints[kHip]);
  GetParam().setUp(*joints[kKnee]);
  bool sceneChanged = false;
  EvaluateJoints(joints, 3, 3, true, sceneChanged);
  ExpectIdentity(joints[kHip]->skinMatrix);
  ExpectIdentity(joints[kKnee]->skinMatrix);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkinAtTheBindFrame,
    testing::Values(
        BindCase{"CurvesOnly", [](JOINT&) {}},
        BindCase{"Oriented", [](JOINT& j) { j.jointOrientation = {30, -45, 60, 1}; }},
        BindCase{"Scaled", [](JOINT& j) {
                   j.scaleX = Constant(2.0);
                   j.scaleY = Constant(0.5);
                   j.scaleZ = Constant(4.0);
                 }},
        BindCase{"TurnedOnEveryAxis", [](JOINT& j) {
                   j.rotateX = Constant(20.0);
                   j.rotateY = Constant(-70.0);
                   j.translateY = Constant(1.5);
                 }}),
    CaseName<BindCase>);

// An empty list clears a flag that came in true; a list with joints sets it.
TEST(EvaluateJoints, SceneChangedOnlyWithJoints) {
  bool sceneChanged = true;
  std::vector<std::unique_ptr<JOINT>> none;
  EvaluateJoints(none, 1, 0, true, sceneChanged);
  EXPECT_FALSE(sceneChanged);
  auto joints = HipAndKnee();
  EvaluateJoints(joints, 1, 0, true, sceneChanged);
  EXPECT_TRUE(sceneChanged);
}

// Joints i at (i+1, 0, 0) from their parents. A joint whose parent is not an earlier joint is
// placed as a root, so its world origin is its own translation.
struct ParentCase {
  std::string name;
  std::vector<std::int32_t> parents;
  std::vector<double> worldX;  // expected origin X of each joint
};

class BadParents : public testing::TestWithParam<ParentCase> {};

// In Itself {−1, 1, 1}, joint 1 names itself and becomes a root at 2, and joint 2 sits 3 past it
// at 5. In TwoJointCycle {1, 0}, joint 0 names a later joint and is a root at 1, and joint 1 adds
// 2 to reach 3. Frame and bind frame are both 0, so every skin is identity.
TEST_P(BadParents, MakeRoots) {
  const ParentCase& test = GetParam();
  std::vector<std::unique_ptr<JOINT>> joints;
  for (std::size_t i = 0; i < test.parents.size(); ++i) {
    joints.push_back(std::make_unique<JOINT>());
    joints.back()->parent = test.parents[i];
    // Joint i sits i + 1 along X from its parent, so a proper chain's origins add up to 1, 3, 6.
    joints.back()->translateX = Constant(static_cast<double>(i + 1));
  }
  bool sceneChanged = false;
  EvaluateJoints(joints, 0, 0, true, sceneChanged);
  for (std::size_t i = 0; i < joints.size(); ++i) {
    ExpectVectorNear(Transformed(joints[i]->worldMatrix, {0, 0, 0, 1}), {test.worldX[i], 0, 0, 1});
    ExpectIdentity(joints[i]->skinMatrix);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadParents,
    testing::Values(ParentCase{"Chain", {-1, 0, 1}, {1, 3, 6}},
                    ParentCase{"Itself", {-1, 1, 1}, {1, 2, 5}},
                    ParentCase{"TwoJointCycle", {1, 0}, {1, 3}},
                    ParentCase{"ThreeJointCycle", {2, 0, 1}, {1, 3, 6}},
                    ParentCase{"PastTheEnd", {-1, 3, 1000000}, {1, 2, 3}},
                    ParentCase{"NegativeOtherThanNone", {-1, -7, 1}, {1, 2, 5}}),
    CaseName<ParentCase>);

TEST(EvaluateJoints, NotANumberStaysInItsJoint) {
  auto joints = HipAndKnee();
  joints[kHip]->rotateX = Constant(std::nan(""));
  // Making the knee a root leaves it no path to the hip's NaN.
  joints[kKnee]->parent = -1;
  bool sceneChanged = false;
  EvaluateJoints(joints, kKneeBentFrame, kBindFrame, true, sceneChanged);
  EXPECT_TRUE(std::isnan(joints[kHip]->skinMatrix(1, 1)));
  // The knee, now a root translated by 2 and turned 90°, skins (3,0,0) to (2,1,0) as before.
  ExpectVectorNear(Transformed(joints[kKnee]->skinMatrix, {3, 0, 0, 1}), {2, 1, 0, 1});
}

TEST(NodeTranslation, AbsentCurvesCountZero) {
  JOINT node;
  node.translateX = Keys({{0, 0.0}, {10, 5.0}});
  node.translateZ = Constant(-2.0);
  // The result is a reference to the node's own frameTranslation. X at frame 4 lies 4/10 of the
  // way from 0 to 5, giving 2. Y has no curve and counts 0, and w is 1.
  const Vector4& cached = NodeTranslation(node, 4);
  EXPECT_EQ(&cached, &node.frameTranslation);
  ExpectVectorNear(cached, {2, 0, -2, 1});
}

}  // namespace
