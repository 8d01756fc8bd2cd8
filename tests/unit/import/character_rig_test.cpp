/*
 * Checks how a source model is made into a Rig. It stands the model upright, 100 tall on the floor
 * in the character's space, whatever the file's axes. It also keeps rest channels that the
 * program's own pose code turns back into the bind pose. Most tests take HumanoidSource or
 * StripSource, alter the source, build it, and then inspect the rig. Some inspect it directly;
 * others pose it through ProgramJoints, EvaluateJoints and DeformMeshes. Other tests cover skin
 * weights cut to four, pick regions and the box mesh, blend targets and expressions, and names the
 * scene writer accepts. The last ones check that bad models are refused in one line and bad parts
 * are dropped with a report line each.
 */
#include "tools/nimbet_import/character_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "anim/joint_pose.h"
#include "anim/mesh_deformation.h"
#include "scene/character_model.h"
#include "scene/scene_lexer.h"
#include "scene/scene_writer.h"
#include "tests/unit/case_name.h"
#include "tests/unit/import/rig_test_models.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rig_space.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// Each axis is checked on its own, so a failure names the component that is off.
void ExpectNear(const Vec3& actual, const Vec3& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// rig.human is indexed by HumanBone and holds a joint index. Callers check that it is not negative
// before using it.
std::int32_t HumanJoint(const Rig& rig, HumanBone bone) {
  return rig.human[static_cast<std::size_t>(bone)];
}

// A linear search by name, returning the first match.
const RigJoint& JointNamed(const Rig& rig, const std::string& name) {
  const auto found = std::find_if(rig.joints.begin(), rig.joints.end(),
                                  [&](const RigJoint& joint) { return joint.name == name; });
  EXPECT_NE(found, rig.joints.end()) << name;
  return *found;
}

// The index comes from the address's distance from the start of rig.joints. joint must be an
// element of that same vector, such as one JointNamed returned.
std::int32_t IndexOf(const Rig& rig, const RigJoint& joint) {
  return static_cast<std::int32_t>(&joint - rig.joints.data());
}

// [SECTION] Standing in the character's space

// The test humanoid as a file holds it: the rig's names, the map a VRM file adds, the root
// that places it in the file's space and what the file says of its axes.
struct HumanoidSpaceCase {
  const char* name;
  FixtureRig rig;
  bool vrmMap;
  // The matrix put on the file's root node. It is what moves the humanoid into the file's space.
  Matrix4x4 root;
  UpAxis up;
  // Whether the file says its model faces -z.
  bool facesMinusZ;
};

class HumanoidSpaceTest : public testing::TestWithParam<HumanoidSpaceCase> {};

// Every file space gives the same character: upright, 100 tall on the floor, facing +z with its
// left hand toward +x, each joint where the T-pose puts it.
TEST_P(HumanoidSpaceTest, StandsUprightFacingFrontLeftHandTowardPlusX) {
  HumanoidSourceOptions options;
  options.rig = GetParam().rig;
  options.vrmMap = GetParam().vrmMap;
  options.root = GetParam().root;
  options.upAxis = GetParam().up;
  options.facesMinusZ = GetParam().facesMinusZ;
  const BuiltRig built = BuildForTest(HumanoidSource(options));
  const Rig& rig = built.rig;
  ASSERT_TRUE(rig.humanoid);
  EXPECT_TRUE(built.report.humanoid);
  const Box box = DrawnBox(rig);
  EXPECT_NEAR(box.high.y - box.low.y, kCharacterHeight, 1e-9);
  EXPECT_NEAR(box.low.y, kFloorHeight, 1e-9);
  // Low and high summing to zero means the box is centred on the vertical axis, in x and in z.
  EXPECT_NEAR(box.low.x + box.high.x, 0.0, 1e-9);
  EXPECT_NEAR(box.low.z + box.high.z, 0.0, 1e-9);
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    const std::int32_t index = HumanJoint(rig, joint.bone);
    ASSERT_GE(index, 0);
    ExpectNear(rig.joints[static_cast<std::size_t>(index)].worldPosition,
               ExpectedPlace(joint.position), 1e-6);
  }
  const auto leftHand = static_cast<std::size_t>(HumanJoint(rig, HumanBone::LeftHand));
  // The left hand lies well out on +x; a mirrored model would put it on -x.
  EXPECT_GT(rig.joints[leftHand].worldPosition.x, 40.0);
  // The feet point forward, toward +z: the front is where it should be, not mirrored.
  const MESH* body = MeshNamed(rig, "Body");
  ASSERT_NE(body, nullptr);
  double frontmost = -1e9;
  // The largest rest z among the body's vertices is its front. It must equal a point 0.15 forward
  // of the origin in the T-pose's space, placed as ExpectedPlace places it.
  for (const VERTEX& position : body->positions) frontmost = std::max(frontmost, position.rest.z);
  EXPECT_NEAR(frontmost, ExpectedPlace({0, 0, 0.15}).z, 1e-6);
}

// All five cases expect the same character. In the Blender case the root turns the model about y
// while the file claims z is up, so for a humanoid the bones, not the file's word, must decide
// both up and front.
INSTANTIATE_TEST_SUITE_P(
    FileSpaces, HumanoidSpaceTest,
    testing::Values(HumanoidSpaceCase{"YUpMetres", FixtureRig::Vroid, false, kIdentityMatrix,
                                      UpAxis::Unknown, false},
                    HumanoidSpaceCase{"ZUpCentimetres", FixtureRig::Vroid, false,
                                      Multiply(Rotation({1, 0, 0}, 90), Scaling(100)), UpAxis::Z,
                                      false},
                    HumanoidSpaceCase{"Vrm0FacingMinusZ", FixtureRig::Vroid, true,
                                      Rotation({0, 1, 0}, 180), UpAxis::Unknown, true},
                    // The bones decide for a humanoid, whatever the file says of its axes.
                    HumanoidSpaceCase{"MixamoLyingAlongX", FixtureRig::Mixamo, false,
                                      Rotation({0, 0, 1}, -90), UpAxis::Unknown, false},
                    HumanoidSpaceCase{"BlenderFacingPlusXSayingZUp", FixtureRig::Blender, false,
                                      Rotation({0, 1, 0}, 90), UpAxis::Z, false}),
    CaseName<HumanoidSpaceCase>);

// The non-humanoid strip's counterpart of the humanoid cases: a root matrix, the file's up axis
// and whether it faces -z.
struct StripSpaceCase {
  const char* name;
  Matrix4x4 root;
  UpAxis up;
  bool facesMinusZ;
};

class StripSpaceTest : public testing::TestWithParam<StripSpaceCase> {};

// A model that is no humanoid stands by the file's up axis and facing; the strip faces +z.
TEST_P(StripSpaceTest, StandsByTheFilesUpAxisAndFacing) {
  SourceModel source = StripSource();
  source.nodes[0].local = GetParam().root;
  source.upAxis = GetParam().up;
  source.facesMinusZ = GetParam().facesMinusZ;
  const Rig rig = BuildForTest(source).rig;
  EXPECT_FALSE(rig.humanoid);
  const Box box = DrawnBox(rig);
  // The strip is 25 wide, centred on x, 100 tall from the floor and flat in z.
  ExpectNear(box.low, {-12.5, kFloorHeight, 0}, 1e-9);
  ExpectNear(box.high, {12.5, kFloorHeight + kCharacterHeight, 0}, 1e-9);
  // The upper joint stands halfway up the strip.
  ExpectNear(JointNamed(rig, "upper").worldPosition, {0, kFloorHeight + 50, 0}, 1e-9);
  for (const VERTEX& normal : DrawnMeshes(rig).front()->normals) {
    // Every normal of the flat strip ends up facing +z, within 1e-12.
    ExpectNear(RestOf(normal), {0, 0, 1}, 1e-12);
  }
}

// Each root rotation is paired with the up axis it produces. For a model that is no humanoid, the
// file's stated axis and facing are all the import has to go by.
INSTANTIATE_TEST_SUITE_P(
    UpAxes, StripSpaceTest,
    testing::Values(StripSpaceCase{"YUp", kIdentityMatrix, UpAxis::Unknown, false},
                    StripSpaceCase{"ZUpFacingMinusY", Rotation({1, 0, 0}, 90), UpAxis::Z, false},
                    StripSpaceCase{"XUp", Rotation({0, 0, 1}, -90), UpAxis::X, false},
                    // Upside down about the left of the x-up case: its front turns to -z.
                    StripSpaceCase{"MinusXUpFacingMinusZ",
                                   Rotation({std::numbers::sqrt2 / 2, -std::numbers::sqrt2 / 2, 0},
                                            180),
                                   UpAxis::MinusX, false},
                    StripSpaceCase{"MinusYUpFacingMinusZ", Rotation({1, 0, 0}, 180), UpAxis::MinusY, false},
                    StripSpaceCase{"MinusZUpFacingPlusY", Rotation({1, 0, 0}, -90),
                                   UpAxis::MinusZ, false},
                    StripSpaceCase{"FacingMinusZ", Rotation({0, 1, 0}, 180), UpAxis::Y, true}),
    CaseName<StripSpaceCase>);

// [SECTION] The rest pose is the bind pose

struct RestPoseCase {
  const char* name;
  // How far, in degrees, the file's node tree bends the arm away from the pose the skin was bound
  // in. 0 means the tree rests in the bind pose.
  double bentArmDegrees;
};

class RestPoseTest : public testing::TestWithParam<RestPoseCase> {};

// The program, posing the joints from their rest channels, puts each where the skin was bound,
// even where the file's node tree rests in another pose.
TEST_P(RestPoseTest, TheProgramsPoseOfTheRestChannelsIsTheBindPose) {
  HumanoidSourceOptions options;
  options.bentArmDegrees = GetParam().bentArmDegrees;
  const Rig rig = BuildForTest(HumanoidSource(options)).rig;
  const std::vector<std::unique_ptr<JOINT>> joints = ProgramJoints(rig);
  bool changed = false;
  EvaluateJoints(joints, 0, 0, true, changed);
  for (std::size_t j = 0; j < rig.joints.size(); ++j) {
    // The angles are rounded to what a scene file holds, a few millionths of a degree.
    ExpectNear(WorldPosition(*joints[j]), rig.joints[j].worldPosition, 1e-4);
  }
  // The humanoid's named joints also land where the T-pose puts them, even with the arm bent 60
  // degrees in the file.
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    const auto index = static_cast<std::size_t>(HumanJoint(rig, joint.bone));
    ExpectNear(WorldPosition(*joints[index]), ExpectedPlace(joint.position), 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(FileRestPoses, RestPoseTest,
                         testing::Values(RestPoseCase{"TheBindPose", 0.0},
                                         RestPoseCase{"ArmBentDown", 60.0}),
                         CaseName<RestPoseCase>);

// A joint the file mirrors (a negative scale) and stretches is still placed exactly: the
// program scales before it turns, the file after.
TEST(RigJointsTest, AMirroredJointIsPlacedExactly) {
  SourceModel source = StripSource();
  // The bind is a translation up 1, a turn of 30 degrees about z and a scale of (-2, 2, 2); the
  // negative x scale mirrors the joint. The multiplication order applies the scale first, then the
  // turn, then the translation.
  const Matrix4x4 upperBind = Multiply(
      Translation({0, 1, 0}), Multiply(Rotation({0, 0, 1}, 30), Compose({{}, {}, {-2, 2, 2}})));
  source.nodes[kStripUpperNode].local = upperBind;
  // The bone's offset is the inverse of the node's matrix, so the skin is bound exactly where the
  // node rests.
  source.meshes[0].bones[1].offset = InverseAffine(upperBind);
  const Rig rig = BuildForTest(source).rig;
  const std::vector<std::unique_ptr<JOINT>> joints = ProgramJoints(rig);
  bool changed = false;
  EvaluateJoints(joints, 0, 0, true, changed);
  const RigJoint& upper = JointNamed(rig, "upper");
  const Matrix4x4 expected = SceneFrame(rig, upperBind);
  const JOINT& posed = *joints[static_cast<std::size_t>(IndexOf(rig, upper))];
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      // expected is read row by row, 4 * row + column. Only the three rows that carry the joint's
      // frame are compared.
      EXPECT_NEAR(posed.worldMatrix(row, column),
                  expected[static_cast<std::size_t>(4 * row + column)], 1e-4)
          << row << ", " << column;
    }
  }
}

// A joint whose matrix carries the float noise of a file's numbers rests unscaled, so that it
// needs no scale curves.
TEST(RigJointsTest, ScalesWithinFloatNoiseOfOneAreOne) {
  SourceModel source = StripSource();
  // Scales of 1.000002 and 0.999997 are float noise: the built joint must rest at exactly (1, 1,
  // 1).
  const Matrix4x4 upperBind =
      Multiply(Translation({0, 1, 0}), Compose({{}, {}, {1.000002, 0.999997, 1}}));
  source.nodes[kStripUpperNode].local = upperBind;
  source.meshes[0].bones[1].offset = InverseAffine(upperBind);
  const BuiltRig built = BuildForTest(source);
  for (const RigJoint& joint : built.rig.joints)
    EXPECT_EQ(joint.restScale, (Vec3{1, 1, 1})) << joint.name;
  // Rounding noise away is not a dropped part, so the report stays empty.
  EXPECT_TRUE(built.report.dropped.empty());
}

// Turning the upper joint with the program's own pose and skinning code bends the strip's top
// about that joint, the middle row half as far.
TEST(RigJointsTest, TurningAJointWithTheProgramsCodeBendsItsSkin) {
  Rig rig = BuildForTest(StripSource()).rig;
  const std::int32_t upper = IndexOf(rig, JointNamed(rig, "upper"));
  const Vec3 pivot = rig.joints[static_cast<std::size_t>(upper)].worldPosition;
  // Euler angles, in the joint's own terms, that turn the upper joint 90 degrees about the world z
  // axis.
  const Vec3 angles = TurnedEuler(rig, upper, AxisAngle({0, 0, 1}, 90));
  std::vector<std::unique_ptr<JOINT>> joints = ProgramJoints(rig);
  joints[static_cast<std::size_t>(upper)]->currentRotation = {angles.x, angles.y, angles.z};
  bool changed = false;
  EvaluateJoints(joints, 0, 0, /*playing=*/false, changed);
  DeformMeshes(rig.meshes, joints, 0);
  const MESH& strip = *DrawnMeshes(rig).front();
  for (const VERTEX& position : strip.positions) {
    const Vec3 rest = RestOf(position);
    const Vec3 turned = pivot + Rotate(AxisAngle({0, 0, 1}, 90), rest - pivot);
    // Vertices with two influences are the middle row and move halfway. Those bound only to upper
    // move fully, and the rest stay put. For example, a vertex 1 to the right of the pivot turns
    // to 1 above it. At half share it ends at the midpoint, (0.5, 0.5) from the pivot, because
    // skinning blends positions and not angles.
    const double share = position.influences.size() == 2         ? 0.5
                         : position.influences[0].joint == upper ? 1.0
                                                                 : 0.0;
    ExpectNear(CurrentOf(position), rest + (turned - rest) * share, 1e-3);
  }
}

// [SECTION] Skin weights

// A skin of up to eight joints a vertex keeps the four strongest, summing to 1, and says so.
TEST(RigSkinTest, PositionsKeepTheirFourStrongestJointsSummingToOne) {
  HumanoidSourceOptions options;
  // Eight influences per vertex in the source, twice what a character takes.
  options.shape.maxInfluences = 8;
  const BuiltRig built = BuildForTest(HumanoidSource(options));
  std::size_t positions = 0;
  for (const MESH* mesh : DrawnMeshes(built.rig)) {
    for (const VERTEX& position : mesh->positions) {
      ++positions;
      ASSERT_GE(position.influences.size(), 1u);
      ASSERT_LE(position.influences.size(), 4u);
      double sum = 0.0;
      for (std::size_t i = 0; i < position.influences.size(); ++i) {
        sum += position.influences[i].weight;
        if (i > 0) {
          // Influences are sorted strongest first.
          EXPECT_GE(position.influences[i - 1].weight, position.influences[i].weight);
        }
      }
      // The kept weights are scaled back up so that they still sum to 1.
      EXPECT_NEAR(sum, 1.0, 1e-9);
    }
  }
  EXPECT_GT(positions, 0u);
  EXPECT_TRUE(std::any_of(built.report.dropped.begin(), built.report.dropped.end(),
                          [](const std::string& line) {
                            return line.find("more than 4 joints") != std::string::npos;
                          }));
}

// Meshes without a skin follow the joint their node hangs from; without any bones at all the
// model gets one root joint that carries everything.
TEST(RigSkinTest, UnskinnedMeshesFollowTheJointAboveThemOrTheRoot) {
  SourceModel source = StripSource();
  SourceMesh hat = source.meshes[0];
  hat.name = "hat";
  hat.bones.clear();
  // The new node is appended next, so its index is the current size.
  hat.node = static_cast<std::int32_t>(source.nodes.size());
  // The hat's node hangs from upper with no offset of its own.
  source.nodes.push_back({"hat", kStripUpperNode, kIdentityMatrix});
  source.meshes.push_back(hat);
  Rig rig = BuildForTest(source).rig;
  const std::int32_t upper = IndexOf(rig, JointNamed(rig, "upper"));
  for (const VERTEX& position : MeshNamed(rig, "hat")->positions) {
    ASSERT_EQ(position.influences.size(), 1u);
    EXPECT_EQ(position.influences[0].joint, upper);
    EXPECT_EQ(position.influences[0].weight, 1.0);
  }

  SourceModel boneless = StripSource();
  boneless.meshes[0].bones.clear();
  rig = BuildForTest(boneless).rig;
  // Without bones, the only joint is a parentless root at the floor under the origin.
  ASSERT_EQ(rig.joints.size(), 1u);
  EXPECT_EQ(rig.joints[0].parent, -1);
  ExpectNear(rig.joints[0].worldPosition, {0, kFloorHeight, 0}, 1e-12);
  for (const VERTEX& position : DrawnMeshes(rig).front()->positions) {
    ASSERT_EQ(position.influences.size(), 1u);
    EXPECT_EQ(position.influences[0].joint, 0);
  }
}

// [SECTION] Pick regions and the box

TEST(RigPickTest, AHumanoidIsPickedByHeadBodyArmsAndLegs) {
  const Rig rig = BuildForTest(HumanoidSource()).rig;
  const auto nameOf = [&](HumanBone bone) {
    return rig.joints[static_cast<std::size_t>(HumanJoint(rig, bone))].name;
  };
  // A humanoid is split into exactly four regions, in the order head, body, arms, legs. Each names
  // the joint of one human bone as its action.
  ASSERT_EQ(rig.picks.size(), 4u);
  const std::pair<std::string, std::string> expected[] = {
      {"pick_head", nameOf(HumanBone::Head)},
      {"pick_body", nameOf(HumanBone::Chest)},
      {"pick_arms", nameOf(HumanBone::LeftUpperArm)},
      {"pick_legs", nameOf(HumanBone::LeftUpperLeg)}};
  std::size_t pickedFaces = 0;
  for (std::size_t i = 0; i < rig.picks.size(); ++i) {
    EXPECT_EQ(rig.picks[i].mesh, expected[i].first);
    EXPECT_EQ(rig.picks[i].action, expected[i].second);
    const MESH* region = MeshNamed(rig, rig.picks[i].mesh);
    ASSERT_NE(region, nullptr);
    // Pick regions are hidden meshes whose picking name is their action.
    EXPECT_FALSE(region->visible);
    EXPECT_EQ(region->pickingName, expected[i].second);
    pickedFaces += region->faces.size();
  }
  std::size_t drawnFaces = 0;
  for (const MESH* mesh : DrawnMeshes(rig)) drawnFaces += mesh->faces.size();
  // Together the regions hold as many faces as the drawn meshes.
  EXPECT_EQ(pickedFaces, drawnFaces);
  // The head's region lies above the neck, the legs' below the spine.
  const auto height = [&](HumanBone bone) {
    return rig.joints[static_cast<std::size_t>(HumanJoint(rig, bone))].worldPosition.y;
  };
  // The regions are cut by joint height: the head region lies above the neck joint, and the legs
  // region below the spine joint.
  for (const VERTEX& position : MeshNamed(rig, "pick_head")->positions) {
    EXPECT_GT(position.rest.y, height(HumanBone::Neck));
  }
  for (const VERTEX& position : MeshNamed(rig, "pick_legs")->positions) {
    EXPECT_LT(position.rest.y, height(HumanBone::Spine));
  }
}

TEST(RigPickTest, AnyOtherModelIsOneRegionPickingItsRootAndTheBoxHoldsIt) {
  const Rig rig = BuildForTest(StripSource()).rig;
  ASSERT_EQ(rig.picks.size(), 1u);
  EXPECT_EQ(rig.picks[0].mesh, "pick_body");
  EXPECT_EQ(rig.picks[0].action, rig.joints[0].name);
  // A model that is no humanoid gets a single region with all the drawn faces, picking its root
  // joint.
  EXPECT_EQ(MeshNamed(rig, "pick_body")->faces.size(), DrawnMeshes(rig).front()->faces.size());

  // The bounding-box mesh is the last mesh of the rig.
  const MESH& box = *rig.meshes.back();
  EXPECT_EQ(box.name, "BBX");
  EXPECT_TRUE(box.isBoundingBox);
  EXPECT_FALSE(box.visible);
  EXPECT_TRUE(box.faces.empty());
  ASSERT_EQ(box.positions.size(), 8u);
  const Box drawn = DrawnBox(rig);
  for (const VERTEX& corner : box.positions) {
    // Every corner lies outside the drawn box's height range, either below its bottom or above its
    // top.
    EXPECT_TRUE(corner.rest.y < drawn.low.y || corner.rest.y > drawn.high.y);
  }
}

// [SECTION] Blend shapes and expressions

TEST(RigBlendTest, MorphTargetsBecomeHiddenTargetsOfTheirBase) {
  const BuiltRig built = BuildForTest(HumanoidSource());
  const Rig& rig = built.rig;
  std::size_t face = 0;
  while (face < rig.meshes.size() && rig.meshes[face]->name != "Face") ++face;
  ASSERT_LT(face, rig.meshes.size());
  const MESH& base = *rig.meshes[face];
  ASSERT_EQ(base.blendTargets.size(), kFaceMorphs.size());
  EXPECT_NE(base.blendEnvelope, nullptr);
  ASSERT_EQ(rig.morphTracks.size(), rig.meshes.size());
  // morphTracks holds one list per mesh; the face's list names its three targets in order.
  EXPECT_EQ(rig.morphTracks[face],
            (std::vector<std::string>{MorphTrackName(kHumanoidFaceMesh, 0),
                                      MorphTrackName(kHumanoidFaceMesh, 1),
                                      MorphTrackName(kHumanoidFaceMesh, 2)}));
  for (const std::int32_t index : base.blendTargets) {
    // Each target mesh comes after its base in rig.meshes.
    ASSERT_GT(static_cast<std::size_t>(index), face);
    const MESH& target = *rig.meshes[static_cast<std::size_t>(index)];
    ASSERT_NE(target.visibility, nullptr);
    // One key at 0 keeps each target hidden; only its weight on the base shows.
    EXPECT_EQ(target.visibility->keyValues, std::vector<double>{0.0});
    EXPECT_EQ(target.positions.size(), base.positions.size());
    EXPECT_EQ(target.faces.size(), base.faces.size());
  }
  // Three blend shapes in, three counted in the report.
  EXPECT_EQ(built.report.blendShapes, 3);
}

struct ExpressionCase {
  const char* name;
  bool vrmMap;
  double happyWeight;  // the file's binding, or 1 for a target found by its name
};

class RigExpressionTest : public testing::TestWithParam<ExpressionCase> {};

// Blink, Aa and Happy map to face targets 0, 1 and 2. Blink's weight is 1, and Happy's depends on
// the source. Sad has no target in either source and stays empty.
TEST_P(RigExpressionTest, ExpressionsDriveTheirTargetsTracks) {
  HumanoidSourceOptions options;
  options.vrmMap = GetParam().vrmMap;
  const Rig rig = BuildForTest(HumanoidSource(options)).rig;
  const auto tracks = [&](Expression expression) {
    return rig.expressions[static_cast<std::size_t>(expression)];
  };
  ASSERT_EQ(tracks(Expression::Blink).size(), 1u);
  EXPECT_EQ(tracks(Expression::Blink)[0].track, MorphTrackName(kHumanoidFaceMesh, 0));
  EXPECT_EQ(tracks(Expression::Blink)[0].weight, 1.0);
  ASSERT_EQ(tracks(Expression::Aa).size(), 1u);
  EXPECT_EQ(tracks(Expression::Aa)[0].track, MorphTrackName(kHumanoidFaceMesh, 1));
  ASSERT_EQ(tracks(Expression::Happy).size(), 1u);
  EXPECT_EQ(tracks(Expression::Happy)[0].track, MorphTrackName(kHumanoidFaceMesh, 2));
  EXPECT_DOUBLE_EQ(tracks(Expression::Happy)[0].weight, GetParam().happyWeight);
  EXPECT_TRUE(tracks(Expression::Sad).empty());
}

// With a VRM map, Happy's weight of 0.8 comes from the file. Without one, targets are matched by
// name at full weight.
INSTANTIATE_TEST_SUITE_P(Sources, RigExpressionTest,
                         testing::Values(ExpressionCase{"FromTheVrmFile", true, 0.8},
                                         ExpressionCase{"FromTheTargetsNames", false, 1.0}),
                         CaseName<ExpressionCase>);

// [SECTION] Names and the scene file

// Names the file gives badly (spaces, parentheses, repeats, none, too long) become names the
// scene writer takes, and the whole rig, joints as the program holds them, writes.
TEST(RigRecordNamesTest, TheSceneWriterTakesTheRigWhateverTheFilesNames) {
  SourceModel source = StripSource();
  source.nodes[0].name = "";
  source.nodes[1].name = "my root (main";
  source.nodes[2].name = "mixamorig:Spine";
  source.nodes.push_back({"mixamorig:Spine", kStripUpperNode, kIdentityMatrix});
  SourceBone unweighted;
  // The unweighted bone points at the node pushed just above, so the duplicate name becomes a
  // joint.
  unweighted.node = static_cast<std::int32_t>(source.nodes.size()) - 1;
  source.meshes[0].bones.push_back(unweighted);
  source.meshes[0].name = std::string(100, 'm');
  source.meshes[0].morphs.push_back({"smile \"wide\"", source.meshes[0].positions, {}});
  source.meshes.push_back(source.meshes[0]);
  source.meshes.back().name = "BBX";
  Rig rig = BuildForTest(source).rig;

  std::set<std::string> jointNames;
  for (const RigJoint& joint : rig.joints) {
    EXPECT_LE(joint.name.size(), kNodeNameLimit);
    EXPECT_TRUE(jointNames.insert(joint.name).second) << joint.name;
  }
  EXPECT_TRUE(jointNames.count("mixamorig:Spine"));
  // A repeated name keeps the first as it is and gives the second the suffix _2.
  EXPECT_TRUE(jointNames.count("mixamorig:Spine_2"));
  // Spaces become underscores and parentheses are dropped.
  EXPECT_TRUE(jointNames.count("my_root_main"));
  // An empty name becomes "joint".
  EXPECT_TRUE(jointNames.count("joint"));

  CharacterModel model;
  std::set<std::string> meshNames;
  for (auto& mesh : rig.meshes) {
    EXPECT_TRUE(meshNames.insert(mesh->name).second) << mesh->name;
    // Meshes are moved into the model, so rig.meshes holds nothing usable after this loop.
    model.AddMesh(std::move(mesh));
  }
  for (auto& joint : ProgramJoints(rig)) model.AddJoint(std::move(joint));
  SceneDescription scene;
  // The smallest scene the writer is given; only the rig's records are under test here.
  scene.lastFrame = 1;
  const SceneWriteResult written = WriteScene(model, scene, SceneStorage::Plain);
  EXPECT_TRUE(written.ok()) << written.error;
}

// [SECTION] What cannot be made into a character

struct RefusalCase {
  const char* name;
  // Damages a fresh strip source in place.
  void (*spoil)(SourceModel&);
  // A phrase the error must contain.
  const char* says;
};

class RigRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RigRefusalTest, SaysWhyInOneLine) {
  SourceModel source = StripSource();
  GetParam().spoil(source);
  ImportReport report;
  // BuildRig is called directly with default options so that the error text can be read.
  const RigResult result = BuildRig(source, {}, report);
  EXPECT_FALSE(result.rig);
  EXPECT_NE(result.error.find(GetParam().says), std::string::npos) << result.error;
  // The error is one line.
  EXPECT_EQ(result.error.find('\n'), std::string::npos);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    BadModels, RigRefusalTest,
    testing::Values(
        RefusalCase{"NoMeshes", [](SourceModel& s) { s.meshes.clear(); }, "no triangles"},
        RefusalCase{"NoTriangles", [](SourceModel& s) { s.meshes[0].triangles.clear(); },
                    "no triangles"},
        RefusalCase{"OnlyTrianglesOutOfRange",
                    [](SourceModel& s) {
                      // Index 99 is out of range, so no usable triangle remains.
                      s.meshes[0].triangles = {{0, 1, 99}};
                    },
                    "no triangles"},
        RefusalCase{"NaNPosition", [](SourceModel& s) { s.meshes[0].positions[3].y = kNaN; },
                    "not a finite number"},
        RefusalCase{"NaNMeshNode", [](SourceModel& s) { s.nodes[3].local[7] = kNaN; },
                    "not finite"},
        RefusalCase{"NaNBoneOffset", [](SourceModel& s) { s.meshes[0].bones[1].offset[0] = kNaN; },
                    "not finite"},
        RefusalCase{"NaNRootNode", [](SourceModel& s) { s.nodes[0].local[5] = kNaN; },
                    "not finite"},
        RefusalCase{"Flat",
                    [](SourceModel& s) {
                      // Every position at the same height leaves the model no height to scale to
                      // 100.
                      for (Vec3& p : s.meshes[0].positions) p.y = 1.0;
                    },
                    "no height"}),
    CaseName<RefusalCase>);

// Bad parts of a good model are left out with a line each, and the rest is made.
TEST(RigLeftOutPartsTest, BadPartsAreLeftOutAndReported) {
  SourceModel source = StripSource();
  SourceMesh& mesh = source.meshes[0];
  // Five bad parts are added: an out-of-range index, one normal too few, a NaN uv, a weight on
  // vertex 5000 and a morph with a single position. Each gives one report line.
  mesh.triangles.push_back({0, 1, 1000});
  mesh.normals.pop_back();
  mesh.uvs[0][0] = static_cast<float>(kNaN);
  mesh.bones[0].weights.push_back({5000, 1.0f});
  mesh.morphs.push_back({"short", {{0, 0, 0}}, {}});
  const BuiltRig built = BuildForTest(source);
  // The count includes the bad triangle.
  EXPECT_EQ(built.report.trianglesBefore, 8);
  EXPECT_EQ(built.report.dropped.size(), 5u);
  const MESH& strip = *DrawnMeshes(built.rig).front();
  // A single NaN uv costs the mesh all its uvs.
  EXPECT_TRUE(strip.uvs.empty());
  // Despite the short source list, the built mesh has one normal per position.
  EXPECT_EQ(strip.normals.size(), strip.positions.size());
  // The morph of the wrong length makes no target.
  EXPECT_TRUE(strip.blendTargets.empty());
}

}  // namespace
