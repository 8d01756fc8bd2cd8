// The rig made from the test humanoid as a file gives it: written as a GLB (plain glTF, VRM 0.x
// and 1.0, z-up centimetres, the usual rigs' names) and read back by the model reader, so that
// what a real file brings (float data, assimp's node tree, VRM maps) meets the rig's code.
#include "tools/nimbet_import/character_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "anim/joint_pose.h"
#include "tests/unit/case_name.h"
#include "tests/unit/import/gltf_fixture.h"
#include "tests/unit/import/rig_test_models.h"
#include "tools/nimbet_import/model_file.h"
#include "tools/nimbet_import/rig_motion.h"

namespace {

SourceModel ReadHumanoid(const HumanoidOptions& options) {
  const ModelReadResult read = ReadModelBytes(MakeHumanoidGlb(options), "glb", {});
  EXPECT_TRUE(read.model) << read.error;
  return read.model ? *read.model : SourceModel{};
}

std::int32_t MeshIndexNamed(const SourceModel& source, const std::string& name) {
  for (std::size_t i = 0; i < source.meshes.size(); ++i) {
    if (source.meshes[i].name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

struct GlbCase {
  const char* name;
  FixtureRig rig;
  FixtureVrm vrm;
  bool zUpCentimetres;
};

class RigFromGlbTest : public testing::TestWithParam<GlbCase> {};

// Whatever the file's conventions, the character stands 100 tall on the floor, facing +z with
// its left hand toward +x; every joint is where the T-pose puts it, and the program's own pose
// of the rest channels puts it there too.
TEST_P(RigFromGlbTest, StandsUprightInItsBindPose) {
  HumanoidOptions options;
  options.rig = GetParam().rig;
  options.vrm = GetParam().vrm;
  options.zUpCentimetres = GetParam().zUpCentimetres;
  const Rig rig = BuildForTest(ReadHumanoid(options)).rig;
  ASSERT_TRUE(rig.humanoid);
  const Box box = DrawnBox(rig);
  EXPECT_NEAR(box.high.y - box.low.y, kCharacterHeight, 1e-6);
  EXPECT_NEAR(box.low.y, kFloorHeight, 1e-6);
  const std::vector<std::unique_ptr<JOINT>> joints = ProgramJoints(rig);
  bool changed = false;
  EvaluateJoints(joints, 0, 0, true, changed);
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    const std::int32_t index = rig.human[static_cast<std::size_t>(joint.bone)];
    ASSERT_GE(index, 0);
    const Vec3 expected = ExpectedPlace(joint.position);
    const Vec3 placed = rig.joints[static_cast<std::size_t>(index)].worldPosition;
    const Vec3 posed = WorldPosition(*joints[static_cast<std::size_t>(index)]);
    for (const Vec3& actual : {placed, posed}) {
      EXPECT_NEAR(actual.x, expected.x, 1e-3);
      EXPECT_NEAR(actual.y, expected.y, 1e-3);
      EXPECT_NEAR(actual.z, expected.z, 1e-3);
    }
  }
  ASSERT_EQ(rig.textures.size(), 1u);
  EXPECT_EQ(rig.textures[0].image.width, 64);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RigFromGlbTest,
    testing::Values(GlbCase{"Vroid", FixtureRig::Vroid, FixtureVrm::None, false},
                    GlbCase{"Mixamo", FixtureRig::Mixamo, FixtureVrm::None, false},
                    GlbCase{"BlenderZUpCentimetres", FixtureRig::Blender, FixtureVrm::None, true},
                    GlbCase{"Vrm0FacingMinusZ", FixtureRig::Vroid, FixtureVrm::Version0, false},
                    GlbCase{"Vrm1", FixtureRig::Vroid, FixtureVrm::Version1, false}),
    CaseName<GlbCase>);

class RigFromVrmTest : public testing::TestWithParam<FixtureVrm> {};

// A VRM file's expressions drive the face's targets at the file's weights, and its MToon
// outline becomes the meshes' edge, scaled with the model.
TEST_P(RigFromVrmTest, ExpressionsAndOutlinesComeFromTheFile) {
  HumanoidOptions options;
  options.vrm = GetParam();
  const SourceModel source = ReadHumanoid(options);
  const Rig rig = BuildForTest(source).rig;
  const std::int32_t face = MeshIndexNamed(source, "Face");
  ASSERT_GE(face, 0);
  for (const FixtureExpression& fixture : kFixtureExpressions) {
    const std::vector<MorphTrack>& tracks =
        rig.expressions[static_cast<std::size_t>(fixture.expression)];
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].track, MorphTrackName(face, fixture.morph));
    EXPECT_NEAR(tracks[0].weight, fixture.weight, 1e-6);
  }
  for (const MESH* mesh : DrawnMeshes(rig)) {
    EXPECT_NEAR(mesh->edgeLevel, kOutlineWidthMetres * rig.scale, 1e-9) << mesh->name;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, RigFromVrmTest,
                         testing::Values(FixtureVrm::Version0, FixtureVrm::Version1));

// What the file holds beyond what the character takes is cut down to it: more than four
// influences, a texture whose sides are no powers of two, more triangles than the budget.
TEST(RigFromGlbLimitsTest, InfluencesTexturesAndTrianglesAreCutToWhatTheCharacterTakes) {
  HumanoidOptions options;
  options.extraInfluences = true;
  options.textureWidth = 300;
  options.textureHeight = 200;
  options.subdivisions = SubdivisionsForTriangles(30000);
  const BuiltRig built = BuildForTest(ReadHumanoid(options), 20000);
  EXPECT_GT(built.report.trianglesBefore, 20000);
  EXPECT_LE(built.report.trianglesAfter, 20000);
  for (const MESH* mesh : DrawnMeshes(built.rig)) {
    for (const VERTEX& position : mesh->positions) EXPECT_LE(position.influences.size(), 4u);
  }
  EXPECT_TRUE(std::any_of(built.report.dropped.begin(), built.report.dropped.end(),
                          [](const std::string& line) {
                            return line.find("more than 4 joints") != std::string::npos;
                          }));
  ASSERT_EQ(built.rig.textures.size(), 1u);
  EXPECT_EQ(built.rig.textures[0].image.width, 256);
  EXPECT_EQ(built.rig.textures[0].image.height, 128);
}

// The area of a mesh's triangles at rest.
double Area(const MESH& mesh) {
  double area = 0.0;
  for (const FACE& face : mesh.faces) {
    const auto corner = [&](std::size_t i) {
      return RestOf(mesh.positions[static_cast<std::size_t>(face.positionIndices[i])]);
    };
    area += Length(Cross(corner(1) - corner(0), corner(2) - corner(0))) / 2;
  }
  return area;
}

// A model of many triangles gets pick regions of far fewer, which still cover all of it (the
// same surface, the same extent) and follow its joints.
TEST(RigFromGlbLimitsTest, PickRegionsOfADenseModelAreCoarseButCoverIt) {
  HumanoidOptions options;
  options.subdivisions = SubdivisionsForTriangles(16000);
  const Rig rig = BuildForTest(ReadHumanoid(options), 20000).rig;
  std::size_t drawnFaces = 0;
  double drawnArea = 0.0;
  for (const MESH* mesh : DrawnMeshes(rig)) {
    drawnFaces += mesh->faces.size();
    drawnArea += Area(*mesh);
  }
  std::size_t pickedFaces = 0;
  double pickedArea = 0.0;
  Box picked{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
  for (const PickRegion& pick : rig.picks) {
    const MESH* region = MeshNamed(rig, pick.mesh);
    ASSERT_NE(region, nullptr);
    pickedFaces += region->faces.size();
    pickedArea += Area(*region);
    for (const VERTEX& position : region->positions) {
      EXPECT_FALSE(position.influences.empty()) << pick.mesh;
      const Vec3 place = RestOf(position);
      picked.low = {std::min(picked.low.x, place.x), std::min(picked.low.y, place.y),
                    std::min(picked.low.z, place.z)};
      picked.high = {std::max(picked.high.x, place.x), std::max(picked.high.y, place.y),
                     std::max(picked.high.z, place.z)};
    }
  }
  ASSERT_GT(drawnFaces, 10000u);
  EXPECT_LE(pickedFaces, drawnFaces / 4);
  EXPECT_NEAR(pickedArea / drawnArea, 1.0, 0.05);
  const Box drawn = DrawnBox(rig);
  EXPECT_LT(Length(picked.low - drawn.low), 1.0);  // the character stands 100 tall
  EXPECT_LT(Length(picked.high - drawn.high), 1.0);
}

}  // namespace
