// Reading real model files of each format (Debian's assimp test models): the node tree, skins,
// morph targets, clips, materials and images as the rest of the import needs them.
#include "tools/nimbet_import/model_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "tests/unit/tools/temporary_folder.h"
#include "tools/nimbet_import/rotation.h"

namespace {

namespace fs = std::filesystem;

// Root of assimp's installed sample models; each test that needs a file skips when it is absent.
const fs::path kModels = "/usr/share/assimp/models";

// The model, or the test skipped where the test models are not installed.
#define READ_TEST_MODEL(variable, relative)                                   \
  if (!fs::exists(kModels / (relative))) GTEST_SKIP() << "no " << (relative); \
  const ModelReadResult variable = ReadModelFile(kModels / (relative));       \
  ASSERT_TRUE(variable.model.has_value()) << variable.error

// Sums bones over all meshes, so a joint that skins two meshes is counted once per mesh.
std::size_t BoneCount(const SourceModel& model) {
  std::size_t bones = 0;
  for (const SourceMesh& mesh : model.meshes) bones += mesh.bones.size();
  return bones;
}

// Sums morph targets over all meshes in the same way.
std::size_t MorphCount(const SourceModel& model) {
  std::size_t morphs = 0;
  for (const SourceMesh& mesh : model.meshes) morphs += mesh.morphs.size();
  return morphs;
}

// The sum of each vertex's weights; vertices no bone moves are left out.
std::map<std::uint32_t, double> WeightSums(const SourceMesh& mesh) {
  // Keyed by vertex index, so each vertex adds up the weights of every bone that moves it,
  // whichever bone it appears under.
  std::map<std::uint32_t, double> sums;
  for (const SourceBone& bone : mesh.bones) {
    for (const BoneWeight& weight : bone.weights) sums[weight.vertex] += weight.weight;
  }
  return sums;
}

// Walks up the parent chain, putting each ancestor's local matrix on the left. For node 2 under
// node 1 under root 0, the result is L0·L1·L2. The walk ends at parent -1.
Matrix4x4 World(const SourceModel& model, std::int32_t node) {
  Matrix4x4 world = kIdentityMatrix;
  for (; node >= 0; node = model.nodes[static_cast<std::size_t>(node)].parent) {
    world = Multiply(model.nodes[static_cast<std::size_t>(node)].local, world);
  }
  return world;
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, double tolerance) {
  // Compares the 16 entries by flat index, so a failure reports which element differs.
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Expected counts for one sample file; format is the format name the reader reports for it.
struct RiggedModel {
  const char* name;
  const char* path;
  const char* format;
  std::size_t nodes;
  std::size_t meshes;
  std::size_t bones;
  std::size_t morphs;
  std::size_t clips;
  // How far each vertex's weights may sum from 1, as the file has them (the reading keeps them as
  // they are); -1 where they are too far from 1 to tell a fault by.
  double weightTolerance;
};

const RiggedModel kRiggedModels[] = {
    {"SimpleSkin", "glTF2/simple_skin/simple_skin.gltf", "glTF", 3, 1, 2, 0, 1, 1e-5},
    {"AnimatedMorphCube", "glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf",
     "glTF", 1, 1, 0, 2, 1, 1e-5},
    // Written with sums from 0.94 to 1.38.
    {"FbxSkeleton", "FBX/animation_with_skeleton.fbx", "FBX", 21, 1, 14, 0, 1, -1},
    // Written with sums from 0.95 to 1.
    {"FbxHuesitos", "FBX/huesitos.fbx", "FBX", 16, 1, 9, 0, 1, 0.06},
    // The file weights two joints it has no frames for: their bones are left out.
    {"XAnimTest", "X/anim_test.x", "X", 5, 1, 2, 0, 1, -1},
    {"XEpileptic", "X/BCN_Epileptic.X", "X", 58, 3, 54, 0, 1, 1e-5},
    {"ColladaDuck", "Collada/duck.dae", "COLLADA", 4, 1, 0, 0, 0, 1e-5},
};

class RiggedModels : public testing::TestWithParam<RiggedModel> {};

// Checks the counts of nodes, meshes, bones summed over meshes, morphs summed over meshes, and
// clips.
TEST_P(RiggedModels, ReadWithTheirCounts) {
  READ_TEST_MODEL(result, GetParam().path);
  const SourceModel& model = *result.model;
  EXPECT_EQ(model.format, GetParam().format);
  EXPECT_EQ(model.nodes.size(), GetParam().nodes);
  EXPECT_EQ(model.meshes.size(), GetParam().meshes);
  EXPECT_EQ(BoneCount(model), GetParam().bones);
  EXPECT_EQ(MorphCount(model), GetParam().morphs);
  EXPECT_EQ(model.clips.size(), GetParam().clips);
}

TEST_P(RiggedModels, NodesComeAfterTheirParentsAndMeshesAreWhole) {
  READ_TEST_MODEL(result, GetParam().path);
  const SourceModel& model = *result.model;
  // The root comes first with parent -1, and each later node's parent has a smaller index, so one
  // forward pass always meets a parent before its children.
  EXPECT_EQ(model.nodes.front().parent, -1);
  for (std::size_t i = 1; i < model.nodes.size(); ++i) {
    EXPECT_GE(model.nodes[i].parent, 0);
    EXPECT_LT(model.nodes[i].parent, static_cast<std::int32_t>(i));
  }
  for (const SourceMesh& mesh : model.meshes) {
    EXPECT_GE(mesh.node, 0);
    EXPECT_FALSE(mesh.triangles.empty());
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << "normals are made where missing";
    for (const auto& triangle : mesh.triangles) {
      // ASSERT stops at the first out-of-range corner instead of reporting every triangle.
      for (const std::uint32_t corner : triangle) ASSERT_LT(corner, mesh.positions.size());
    }
    for (const SourceBone& bone : mesh.bones) {
      EXPECT_GE(bone.node, 0);
      // Each weight must name a vertex of the mesh it belongs to.
      for (const BoneWeight& weight : bone.weights) ASSERT_LT(weight.vertex, mesh.positions.size());
    }
    for (const SourceMorphTarget& morph : mesh.morphs) {
      // A morph target holds one position per mesh vertex.
      EXPECT_EQ(morph.positions.size(), mesh.positions.size());
    }
  }
}

// Joining vertices must neither lose a weight nor count one twice.
TEST_P(RiggedModels, EachSkinnedVertexWeighsOne) {
  // Cases marked -1 are skipped, since their files' own sums leave no fixed tolerance to test.
  if (GetParam().weightTolerance < 0) GTEST_SKIP() << "the file's sums are far from 1";
  READ_TEST_MODEL(result, GetParam().path);
  for (const SourceMesh& mesh : result.model->meshes) {
    // Vertices no bone moves are missing from WeightSums, so only skinned vertices are checked.
    for (const auto& [vertex, sum] : WeightSums(mesh)) {
      ASSERT_NEAR(sum, 1.0, GetParam().weightTolerance) << mesh.name << " vertex " << vertex;
    }
  }
}

TEST_P(RiggedModels, ClipsLastAsLongAsTheirKeys) {
  READ_TEST_MODEL(result, GetParam().path);
  for (const SourceClip& clip : result.model->clips) {
    EXPECT_GT(clip.seconds, 0.0) << clip.name;
    EXPECT_FALSE(clip.nodes.empty() && clip.morphs.empty()) << clip.name;
    for (const NodeChannel& channel : clip.nodes) {
      ASSERT_GE(channel.node, 0);
      // Only rotation key times are compared with the clip's length; 1e-6 allows for rounding.
      for (const auto& key : channel.rotations) EXPECT_LE(key.seconds, clip.seconds + 1e-6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TestModels, RiggedModels, testing::ValuesIn(kRiggedModels),
                         CaseName<RiggedModel>);

// The file's inverse bind matrices place both joints at (0.5, 1, 0) while its nodes stand at
// (0, 1, 0): in the rest pose every bone carries the skin 0.5 to the left, all alike, so the skin
// keeps its shape.
TEST(ModelFile, SimpleSkinRestPoseMovesItsSkinRigidly) {
  READ_TEST_MODEL(result, "glTF2/simple_skin/simple_skin.gltf");
  const SourceModel& model = *result.model;
  const SourceMesh& mesh = model.meshes.front();
  ASSERT_EQ(mesh.bones.size(), 2u);
  // A translation by -0.5 along x, written row by row with the translation in the last column of
  // each row.
  const Matrix4x4 shift{1, 0, 0, -0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (const SourceBone& bone : mesh.bones) {
    // Each offset translates by (-0.5, -1, 0), the inverse of the bind position (0.5, 1, 0).
    ExpectNear(bone.offset, {1, 0, 0, -0.5, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-6);
    // A bone's world matrix times its offset must equal the shift applied to the mesh's world
    // matrix, so both bones move the skin the same rigid amount.
    ExpectNear(Multiply(World(model, bone.node), bone.offset),
               Multiply(shift, World(model, mesh.node)), 1e-6);
  }
  EXPECT_EQ(mesh.bones[0].node, 1);
  EXPECT_EQ(mesh.bones[1].node, 2);
  const SourceClip& clip = model.clips.front();
  // The one clip lasts 5.5 seconds and animates node 2 alone, with 12 rotation keys.
  EXPECT_NEAR(clip.seconds, 5.5, 1e-6);
  ASSERT_EQ(clip.nodes.size(), 1u);
  EXPECT_EQ(clip.nodes[0].node, 2);
  EXPECT_EQ(clip.nodes[0].rotations.size(), 12u);
}

// The first target of AnimatedMorphCube as the file stores it: offsets from the mesh's positions,
// by the base vertex's position and normal.
std::map<std::array<float, 6>, Vec3> FileTargetOffsets(const fs::path& gltf) {
  // Parses the glTF directly, apart from the reader under test, to get expectations that do not
  // depend on it.
  const nlohmann::json document = nlohmann::json::parse(std::ifstream(gltf));
  // The first buffer's uri is resolved against the glTF file's own folder.
  std::ifstream bin(gltf.parent_path() / document["buffers"][0]["uri"].get<std::string>(),
                    std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
  // Reads count × 3 floats starting at the view's offset plus the accessor's, either one 0 when
  // absent. The values are copied as tightly packed three-float elements, so any byteStride is not
  // applied.
  const auto floatsOf = [&](int accessor) {
    const nlohmann::json& a = document["accessors"][accessor];
    const nlohmann::json& view = document["bufferViews"][a["bufferView"].get<int>()];
    const std::size_t offset = view.value("byteOffset", 0u) + a.value("byteOffset", 0u);
    std::vector<float> values(a["count"].get<std::size_t>() * 3);
    std::memcpy(values.data(), bytes.data() + offset, values.size() * sizeof(float));
    return values;
  };
  const nlohmann::json& primitive = document["meshes"][0]["primitives"][0];
  const std::vector<float> positions = floatsOf(primitive["attributes"]["POSITION"].get<int>());
  const std::vector<float> normals = floatsOf(primitive["attributes"]["NORMAL"].get<int>());
  const std::vector<float> offsets = floatsOf(primitive["targets"][0]["POSITION"].get<int>());
  // Keyed by position and normal, because joining may reorder vertices; a cube's corners share
  // positions but differ in their normals.
  std::map<std::array<float, 6>, Vec3> byVertex;
  for (std::size_t i = 0; i < positions.size(); i += 3) {
    byVertex[{positions[i], positions[i + 1], positions[i + 2], normals[i], normals[i + 1],
              normals[i + 2]}] = {offsets[i], offsets[i + 1], offsets[i + 2]};
  }
  return byVertex;
}

TEST(ModelFile, MorphTargetsHoldWholePositionsWithTheTargetFullyOn) {
  const char* path = "glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf";
  READ_TEST_MODEL(result, path);
  const SourceMesh& mesh = result.model->meshes.front();
  ASSERT_EQ(mesh.morphs.size(), 2u);
  const auto offsets = FileTargetOffsets(kModels / path);
  // Equal sizes mean each distinct (position, normal) pair in the file became exactly one vertex.
  ASSERT_EQ(offsets.size(), mesh.positions.size()) << "joining kept every distinct vertex";
  std::size_t moved = 0;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const Vec3& p = mesh.positions[v];
    const Vec3& n = mesh.normals[v];
    // Narrowed back to float so the key matches the file's stored values exactly.
    const auto offset =
        offsets.find({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                      static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
    ASSERT_NE(offset, offsets.end()) << "vertex " << v;
    // The reader stores the whole morphed position, base plus the file's offset, rather than the
    // offset alone.
    const Vec3 expected = p + offset->second;
    EXPECT_NEAR(mesh.morphs[0].positions[v].x, expected.x, 1e-6);
    EXPECT_NEAR(mesh.morphs[0].positions[v].y, expected.y, 1e-6);
    EXPECT_NEAR(mesh.morphs[0].positions[v].z, expected.z, 1e-6);
    // Counts vertices the target really moves, so a target read as all zeros would fail.
    if (Length(offset->second) > 1e-4) ++moved;
  }
  EXPECT_GT(moved, 0u);
}

TEST(ModelFile, MorphAnimationKeysWeighEveryTarget) {
  READ_TEST_MODEL(result, "glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf");
  const SourceClip& clip = result.model->clips.front();
  EXPECT_EQ(clip.name, "Square");
  EXPECT_NEAR(clip.seconds, 4.2, 1e-3);
  ASSERT_EQ(clip.morphs.size(), 1u);
  EXPECT_EQ(clip.morphs[0].mesh, 0);
  // 127 keys, each with one weight per target (2 here).
  ASSERT_EQ(clip.morphs[0].weights.size(), 127u);
  double largest = 0.0;
  for (const auto& key : clip.morphs[0].weights) {
    ASSERT_EQ(key.value.size(), 2u);
    for (const double weight : key.value) largest = std::max(largest, weight);
  }
  // A largest weight near 1 shows the key values reach the target's full strength.
  EXPECT_NEAR(largest, 1.0, 1e-3);
}

TEST(ModelFile, FbxSaysWhichAxisIsUp) {
  READ_TEST_MODEL(result, "FBX/animation_with_skeleton.fbx");
  EXPECT_EQ(result.model->upAxis, UpAxis::Y);
}

// An FBX file keeps its image inside, under the name of the file it once was on the author's
// machine; it is read from there, not looked for on disk.
TEST(ModelFile, FbxEmbeddedImageIsReadFromTheFile) {
  READ_TEST_MODEL(result, "FBX/embedded_ascii/box.FBX");
  const SourceModel& model = *result.model;
  EXPECT_EQ(model.upAxis, UpAxis::Z);
  ASSERT_EQ(model.images.size(), 1u);
  // The first four bytes of the PNG signature: the image is kept encoded as the file stores it.
  const std::vector<std::uint8_t> pngSignature{0x89, 'P', 'N', 'G'};
  ASSERT_GT(model.images[0].encoded.size(), 4u);
  EXPECT_TRUE(
      std::equal(pngSignature.begin(), pngSignature.end(), model.images[0].encoded.begin()));
  // Material 0 points at image 0, the embedded one.
  EXPECT_EQ(model.materials[0].image, 0);
  // Nothing was dropped, so no texture was looked for on disk.
  EXPECT_TRUE(model.dropped.empty());
}

// The same z-up file, its up axis said to point the negative way.
TEST(ModelFile, FbxUpAxisPointingDownIsTold) {
  const fs::path box = kModels / "FBX/embedded_ascii/box.FBX";
  if (!fs::exists(box)) GTEST_SKIP();
  std::ifstream in(box, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  // The up-axis sign property as the ASCII FBX writes it, ending in the value 1.
  const std::string sign = "\"UpAxisSign\", \"int\", \"Integer\", \"\",1";
  const std::size_t at = text.find(sign);
  ASSERT_NE(at, std::string::npos);
  // Drops the trailing 1 and appends -1, leaving the rest of the line unchanged.
  text.replace(at, sign.size(), sign.substr(0, sign.size() - 1) + "-1");
  const fs::path folder = TemporaryFolder();
  // The edited copy goes into a temporary folder, with a lowercase extension.
  std::ofstream(folder / "box.fbx", std::ios::binary) << text;
  const ModelReadResult result = ReadModelFile(folder / "box.fbx");
  ASSERT_TRUE(result.model.has_value()) << result.error;
  EXPECT_EQ(result.model->upAxis, UpAxis::MinusZ);
}

TEST(ModelFile, ColladaTextureIsReadFromBesideTheModel) {
  READ_TEST_MODEL(result, "Collada/duck.dae");
  const SourceModel& model = *result.model;
  ASSERT_EQ(model.images.size(), 1u);
  // Equal sizes show the texture's bytes were taken from disk whole.
  EXPECT_EQ(model.images[0].encoded.size(), fs::file_size(kModels / "Collada/duckCM.tga"));
  EXPECT_EQ(fs::path(model.images[0].source).filename(), "duckCM.tga");
  ASSERT_EQ(model.materials.size(), 1u);
  EXPECT_EQ(model.materials[0].image, 0);
  // One uv per vertex, so the texture can be mapped across the whole mesh.
  EXPECT_EQ(model.meshes[0].uvs.size(), model.meshes[0].positions.size());
  EXPECT_TRUE(model.dropped.empty());
}

TEST(ModelFile, MissingTextureLeavesItsMaterialUntextured) {
  if (!fs::exists(kModels / "Collada/duck.dae")) GTEST_SKIP();
  const fs::path folder = TemporaryFolder();
  // Only the .dae is copied, so the duckCM.tga it names is missing beside it.
  fs::copy_file(kModels / "Collada/duck.dae", folder / "duck.dae");
  const ModelReadResult result = ReadModelFile(folder / "duck.dae");
  ASSERT_TRUE(result.model.has_value()) << result.error;
  EXPECT_TRUE(result.model->images.empty());
  // -1 marks a material with no image.
  EXPECT_EQ(result.model->materials[0].image, -1);
  ASSERT_EQ(result.model->dropped.size(), 1u);
  // The dropped note names the missing file.
  EXPECT_NE(result.model->dropped[0].find("duckCM.tga"), std::string::npos);
}

}  // namespace
