/*
 * Checks mesh deformation against the two-joint skeleton posed in code. A position with joint
 * influences is rebuilt from its rest value each frame. The mesh translation is added back, each
 * named joint's skin matrix is applied and scaled by its weight, and the sum goes to the vertex
 * and to the render array. A mesh with blend targets first moves each position toward each
 * weighted target, then skins without the translation. The tests also cover positions with neither
 * influences nor targets, normals, short render arrays and NaN input.
 */
#include "anim/mesh_deformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/joint_pose.h"
#include "scene/scene_records.h"
#include "tests/unit/anim/pose_fixtures.h"
#include "tests/unit/case_name.h"

namespace {

constexpr double kTolerance = 1e-6;  // single-precision angles: cos 90° is about −4.4e-8

void ExpectVectorNear(const Vector4& actual, const Vector4& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
  EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// Render arrays hold four doubles per position, x y z w, so position i starts at 4·i.
Vector4 Stored(const std::vector<double>& array, std::size_t index) {
  return {array[4 * index], array[4 * index + 1], array[4 * index + 2], array[4 * index + 3]};
}

// Rest and current both start at the point with w 1, so a position that is not rewritten still
// reads as the point.
VERTEX Point(double x, double y, double z, std::vector<Influence> influences = {}) {
  return VERTEX{{x, y, z, 1}, {x, y, z, 1}, std::move(influences)};
}

// Render arrays sized the way loading sizes them.
void SizeRenderArrays(MESH& mesh) {
  mesh.renderPositions.assign(4 * mesh.positions.size(), 0.0);
}

// The hip-and-knee skeleton posed at a frame, and one mesh skinned to it.
struct Posed {
  // The default member initialiser builds the fixture skeleton afresh for each Posed.
  std::vector<std::unique_ptr<JOINT>> joints = HipAndKnee();
  std::vector<std::unique_ptr<MESH>> meshes;

  // Meshes are held by unique_ptr, so a returned reference stays valid as later meshes are added.
  // The blend tests rely on this to keep three references.
  MESH& AddMesh() {
    meshes.push_back(std::make_unique<MESH>());
    return *meshes.back();
  }
  // Joints are evaluated first, playing at the frame against the bind frame, so the skin matrices
  // match that frame before DeformMeshes reads them. The render arrays are sized afterwards, once
  // the test has added its positions.
  void Deform(int frame) {
    bool sceneChanged = false;
    EvaluateJoints(joints, frame, kBindFrame, true, sceneChanged);
    for (auto& mesh : meshes) SizeRenderArrays(*mesh);
    DeformMeshes(meshes, joints, frame);
  }
};

struct SkinCase {
  std::string name;
  Vector4 rest;
  std::vector<Influence> influences;
  int frame;
  double meshOffsetZ;  // the mesh's translation at frame 1, as the reader took it off
  Vector4 expected;
};

class SkinnedPosition : public testing::TestWithParam<SkinCase> {};

// Half hip and half knee gives 0.5·(3,0,0) + 0.5·(2,1,0) = (2.5,0.5,0). A mesh offset of 5 makes
// the rest (3,0,5) before the knee's skin, giving (2,1,5). Influences on joints 7, −1 or 2 name
// neither joint and add nothing, so a point with only those sums to all zeros, w included.
TEST_P(SkinnedPosition, MatchesTheHandWorkedPoint) {
  const SkinCase& test = GetParam();
  Posed scene;
  MESH& mesh = scene.AddMesh();
  mesh.positions.push_back(VERTEX{test.rest, test.rest, test.influences});
  // A zero offset leaves translateZ without any curve, so those rows also cover a mesh with no
  // translation curve.
  if (test.meshOffsetZ != 0.0) mesh.translateZ = Constant(test.meshOffsetZ);
  scene.Deform(test.frame);
  ExpectVectorNear(mesh.positions[0].current, test.expected);
  ExpectVectorNear(Stored(mesh.renderPositions, 0), test.expected);
  // The rest value is never written, which is what lets each frame start again from it.
  EXPECT_EQ(mesh.positions[0].rest, test.rest);
}

// The knee's skin at frame 10 is T(2,0,0)·Rz(90°)·T(−2,0,0); the hip's stays identity.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinnedPosition,
    testing::Values(
        SkinCase{"BindPoseGivesRest", {3, 0, 0, 1}, {{kKnee, 1.0}}, kBindFrame, 0, {3, 0, 0, 1}},
        SkinCase{"BindPoseHalfAndHalf", {3, 0, 0, 1}, {{kHip, 0.5}, {kKnee, 0.5}}, kBindFrame, 0,
                 {3, 0, 0, 1}},
        SkinCase{"KneeOnly", {3, 0, 0, 1}, {{kKnee, 1.0}}, kKneeBentFrame, 0, {2, 1, 0, 1}},
        SkinCase{"OffTheTurningPlane", {4, 0, 1, 1}, {{kKnee, 1.0}}, kKneeBentFrame, 0,
                 {2, 2, 1, 1}},
        SkinCase{"AtTheKneeStays", {2, 0, 0, 1}, {{kKnee, 1.0}}, kKneeBentFrame, 0, {2, 0, 0, 1}},
        // (3,0,0) · 0.5 + (2,1,0) · 0.5.
        SkinCase{"HalfHipHalfKnee", {3, 0, 0, 1}, {{kHip, 0.5}, {kKnee, 0.5}}, kKneeBentFrame, 0,
                 {2.5, 0.5, 0, 1}},
        // Weights are not normalised: 0.5 alone gives half the point, w included.
        SkinCase{"WeightsNotNormalised", {3, 0, 0, 1}, {{kKnee, 0.5}}, kKneeBentFrame, 0,
                 {1, 0.5, 0, 0.5}},
        // The mesh translation goes back on before skinning: (3,0,5) → (2,1,5).
        SkinCase{"MeshTranslationAddedBack", {3, 0, 0, 1}, {{kKnee, 1.0}}, kKneeBentFrame, 5,
                 {2, 1, 5, 1}},
        SkinCase{"BindPoseWithMeshTranslation", {3, 0, 0, 1}, {{kKnee, 1.0}}, kBindFrame, 5,
                 {3, 0, 5, 1}},
        // Influences naming no joint are skipped; the rest are used as stored.
        SkinCase{"UnknownJointsSkipped", {3, 0, 0, 1}, {{7, 1.0}, {-1, 1.0}, {kKnee, 0.5}},
                 kKneeBentFrame, 0, {1, 0.5, 0, 0.5}},
        SkinCase{"OnlyUnknownJoints", {3, 0, 0, 1}, {{2, 1.0}}, kKneeBentFrame, 0, {0, 0, 0, 0}}),
    CaseName<SkinCase>);

TEST(DeformMeshes, PositionWithoutInfluencesIsNotTouched) {
  Posed scene;
  MESH& mesh = scene.AddMesh();
  mesh.translateX = Constant(4.0);
  mesh.positions.push_back(Point(3, 0, 0));
  mesh.positions[0].current = {9, 8, 7, 6};  // whatever an earlier frame left
  scene.Deform(kKneeBentFrame);
  // The position has no influences and the mesh has no targets. It keeps its earlier value, and
  // the mesh's X translation of 4 is not applied. The render array receives that value as it
  // stands.
  ExpectVectorNear(mesh.positions[0].current, {9, 8, 7, 6});
  ExpectVectorNear(Stored(mesh.renderPositions, 0), {9, 8, 7, 6});
}

TEST(DeformMeshes, RewritesFromRestEveryFrame) {
  Posed scene;
  MESH& mesh = scene.AddMesh();
  mesh.positions.push_back(Point(3, 0, 0, {{kKnee, 1.0}}));
  scene.Deform(kKneeBentFrame);
  // Deforming twice at the same frame must not turn the point twice, and the bind frame restores
  // the rest point.
  scene.Deform(kKneeBentFrame);
  ExpectVectorNear(mesh.positions[0].current, {2, 1, 0, 1});
  scene.Deform(kBindFrame);
  ExpectVectorNear(mesh.positions[0].current, {3, 0, 0, 1});
}

// A base mesh of two points and two targets; target B has only one point.
struct BlendCase {
  std::string name;
  double weightA;
  double weightB;
  Vector4 first;   // expected
  Vector4 second;  // expected
};

class BlendShapes : public testing::TestWithParam<BlendCase> {};

// Each target adds its weight times its own point minus the base point, so w is left at 1. Toward
// A's (1,4,0) at 0.5, the base point (1,0,0) becomes (1,2,0). Target B has no second point, so the
// second base point takes nothing from it. Weights summing past 1, or below 0, overshoot
// accordingly. The base points carry no influences, and the translation of 10 does not appear.
TEST_P(BlendShapes, MoveTowardEachTargetByItsWeight) {
  const BlendCase& test = GetParam();
  Posed scene;
  MESH& base = scene.AddMesh();
  MESH& targetA = scene.AddMesh();
  MESH& targetB = scene.AddMesh();
  base.positions = {Point(0, 0, 0), Point(1, 0, 0)};
  targetA.positions = {Point(2, 0, 0), Point(1, 4, 0)};
  targetB.positions = {Point(0, 2, 0)};
  // Targets are indices into the scene's mesh list, here meshes 1 and 2, paired in order with the
  // weight curves.
  base.blendTargets = {1, 2};
  base.blendWeights.push_back(Constant(test.weightA));
  base.blendWeights.push_back(Constant(test.weightB));
  base.translateX = Constant(10.0);  // used only when skinning without targets
  scene.Deform(kKneeBentFrame);
  ExpectVectorNear(base.positions[0].current, test.first);
  ExpectVectorNear(base.positions[1].current, test.second);
  ExpectVectorNear(Stored(base.renderPositions, 1), test.second);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlendShapes,
    testing::Values(BlendCase{"NoWeight", 0, 0, {0, 0, 0, 1}, {1, 0, 0, 1}},
                    // (0,0,0) + 0.5·(2,0,0) + 0.5·(0,2,0); B has no second point.
                    BlendCase{"HalfAndHalf", 0.5, 0.5, {1, 1, 0, 1}, {1, 2, 0, 1}},
                    BlendCase{"SumNotNormalised", 1, 1, {2, 2, 0, 1}, {1, 4, 0, 1}},
                    BlendCase{"Negative", -1, 0, {-2, 0, 0, 1}, {1, -4, 0, 1}}),
    CaseName<BlendCase>);

TEST(DeformMeshes, BlendedPositionIsSkinnedWithoutTheMeshTranslation) {
  Posed scene;
  MESH& base = scene.AddMesh();
  MESH& target = scene.AddMesh();
  base.positions.push_back(Point(3, 0, 0, {{kKnee, 1.0}}));
  target.positions.push_back(Point(3, 0, 2));
  base.blendTargets = {1};
  base.blendWeights.push_back(Constant(0.5));
  base.translateZ = Constant(5.0);
  // Blending gives (3,0,0) + 0.5·((3,0,2) − (3,0,0)) = (3,0,1). The Z translation of 5 is left
  // out, so the result has Z 1, not 6.
  scene.Deform(kKneeBentFrame);
  // Blended (3,0,1), then T(2)·Rz(90°)·T(−2): (1,0,1) → (0,1,1) → (2,1,1).
  ExpectVectorNear(base.positions[0].current, {2, 1, 1, 1});
}

TEST(DeformMeshes, BrokenBlendLinesContributeNothing) {
  Posed scene;
  MESH& base = scene.AddMesh();
  MESH& target = scene.AddMesh();
  base.positions.push_back(Point(1, 1, 1));
  target.positions.push_back(Point(5, 5, 5));
  // Indices 99 and −3 name no mesh, the third weight curve is null, and the fifth target has no
  // weight. So only the fourth counts: (1,1,1) + 0.25·(4,4,4) = (2,2,2).
  base.blendTargets = {99, -3, 1, 1, 1};
  base.blendWeights.push_back(Constant(1.0));  // for the target 99
  base.blendWeights.push_back(Constant(1.0));  // for the target −3
  base.blendWeights.push_back(nullptr);
  base.blendWeights.push_back(Constant(0.25));
  // The fifth target has no weight line.
  scene.Deform(kKneeBentFrame);
  ExpectVectorNear(base.positions[0].current, {2, 2, 2, 1});
}

TEST(DeformMeshes, NormalsAreDrawnAsRead) {
  Posed scene;
  MESH& mesh = scene.AddMesh();
  mesh.positions.push_back(Point(3, 0, 0, {{kKnee, 1.0}}));
  mesh.normals.push_back(VERTEX{{1, 0, 0, 0}, {1, 0, 0, 0}, {{kKnee, 1.0}}});
  mesh.normals.push_back(VERTEX{{0, 0, 1, 0}, {0, 0, 1, 0}, {{kHip, 0.5}, {kKnee, 0.5}}});
  // These normals carry knee influences, yet after the bent frame they keep their read values. The
  // knee's turn would have moved (1,0,0).
  scene.Deform(kKneeBentFrame);
  ExpectVectorNear(mesh.normals[0].current, {1, 0, 0, 0});
  ExpectVectorNear(mesh.normals[1].current, {0, 0, 1, 0});
}

TEST(DeformMeshes, RenderArraysSmallerThanTheGeometryAreNotOverrun) {
  Posed scene;
  MESH& mesh = scene.AddMesh();
  mesh.positions = {Point(3, 0, 0, {{kKnee, 1.0}}), Point(4, 0, 1, {{kKnee, 1.0}})};
  bool sceneChanged = false;
  EvaluateJoints(scene.joints, kKneeBentFrame, kBindFrame, true, sceneChanged);
  // DeformMeshes is called directly because Deform would resize the array; only the first position
  // fits.
  mesh.renderPositions.assign(4, 0.0);  // room for one position
  DeformMeshes(scene.meshes, scene.joints, kKneeBentFrame);
  ExpectVectorNear(Stored(mesh.renderPositions, 0), {2, 1, 0, 1});
  // The second position is still deformed in the vertex, (4,0,1) → (2,2,1), just not stored, and
  // the array keeps its four entries.
  ExpectVectorNear(mesh.positions[1].current, {2, 2, 1, 1});
  EXPECT_EQ(mesh.renderPositions.size(), 4u);
}

TEST(DeformMeshes, NotANumberPassesThrough) {
  Posed scene;
  MESH& mesh = scene.AddMesh();
  mesh.positions.push_back(Point(std::nan(""), 0, 0, {{kKnee, 1.0}}));
  // A NaN weight spoils that position's sum, but the next position still skins to (2,1,0).
  mesh.positions.push_back(Point(3, 0, 0, {{kKnee, std::nan("")}}));
  mesh.positions.push_back(Point(3, 0, 0, {{kKnee, 1.0}}));
  scene.Deform(kKneeBentFrame);
  EXPECT_TRUE(std::isnan(mesh.positions[0].current.x));
  EXPECT_TRUE(std::isnan(mesh.positions[1].current.y));
  ExpectVectorNear(mesh.positions[2].current, {2, 1, 0, 1});
}

}  // namespace
