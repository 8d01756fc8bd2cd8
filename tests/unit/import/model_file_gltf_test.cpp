// Reading binary glTF and VRM files (the test humanoid made by code): the VRM humanoid map and
// expressions resolved to the model's own nodes and meshes, whatever the nodes are named and
// however many primitives a mesh has; clips, images and texture coordinates as the file has them.
#include "tools/nimbet_import/model_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "tests/unit/import/gltf_fixture.h"
#include "tests/unit/tools/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Packs the parts into binary glTF and reads them with the "glb" hint and default options. An
// error fails the test, but an empty model is still returned, so later assertions fail instead of
// crashing.
SourceModel ReadParts(const GltfParts& parts) {
  ModelReadResult result = ReadModelBytes(PackGlb(parts), "glb", {});
  EXPECT_EQ(result.error, "");
  return result.model.value_or(SourceModel{});
}

// Changes only the VRM version and leaves every other fixture option at its default.
GltfParts VrmParts(FixtureVrm version) {
  HumanoidOptions options;
  options.vrm = version;
  return MakeHumanoidParts(options);
}

// Returns the index of the first mesh with that name, or -1, which the tests assert against.
std::int32_t MeshNamed(const SourceModel& model, std::string_view name) {
  for (std::size_t i = 0; i < model.meshes.size(); ++i) {
    if (model.meshes[i].name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Returns null when the expression is absent, so callers assert before dereferencing.
const SourceExpression* FindExpression(const SourceModel& model, Expression expression) {
  const auto& expressions = model.humanoid.expressions;
  const auto found = std::ranges::find(expressions, expression, &SourceExpression::expression);
  return found == expressions.end() ? nullptr : &*found;
}

// humanoid.bones is indexed by HumanBone and holds a node index, with -1 for an unmapped bone, as
// the tests expect.
std::int32_t HumanNode(const SourceModel& model, HumanBone bone) {
  return model.humanoid.bones[static_cast<std::size_t>(bone)];
}

// The node's translation, which tells the fixture's joints apart whatever their names.
std::array<double, 3> Translation(const SourceNode& node) {
  return {node.local[3], node.local[7], node.local[11]};
}

// Reads the translation from the JSON as written rather than from the model read. The comparison
// therefore does not depend on the reader.
std::array<double, 3> FileTranslation(const json& document, std::size_t node) {
  const json& t = document["nodes"][node]["translation"];
  return {t[0].get<double>(), t[1].get<double>(), t[2].get<double>()};
}

// name labels each instantiated case through CaseName. format and facesMinusZ are what the reader
// should report for that version.
struct VrmVersion {
  const char* name;
  FixtureVrm vrm;
  const char* format;
  bool facesMinusZ;
};

const VrmVersion kVersions[] = {
    {"Vrm0", FixtureVrm::Version0, "VRM 0.x", true},
    {"Vrm1", FixtureVrm::Version1, "VRM 1.0", false},
};

class VrmFiles : public testing::TestWithParam<VrmVersion> {};

// Each fixture joint must map to a node named as the Vroid rig names that bone. Every other
// HumanBone must stay at -1.
TEST_P(VrmFiles, HumanoidBonesAreTheModelsNodes) {
  const SourceModel model = ReadParts(VrmParts(GetParam().vrm));
  EXPECT_EQ(model.format, GetParam().format);
  EXPECT_EQ(model.facesMinusZ, GetParam().facesMinusZ);
  std::set<HumanBone> mapped;
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    const HumanBone bone = joint.bone;
    const std::int32_t node = HumanNode(model, bone);
    ASSERT_GE(node, 0);
    EXPECT_EQ(model.nodes[static_cast<std::size_t>(node)].name,
              HumanoidBoneName(bone, FixtureRig::Vroid));
    mapped.insert(bone);
  }
  // Walks every HumanBone value below Count, not just the fixture's joints.
  for (std::int32_t bone = 0; bone < static_cast<std::int32_t>(HumanBone::Count); ++bone) {
    if (!mapped.contains(static_cast<HumanBone>(bone))) {
      EXPECT_EQ(model.humanoid.bones[static_cast<std::size_t>(bone)], -1) << "bone " << bone;
    }
  }
}

TEST_P(VrmFiles, ExpressionsBindTheFaceMeshsMorphs) {
  const SourceModel model = ReadParts(VrmParts(GetParam().vrm));
  const std::int32_t face = MeshNamed(model, "Face");
  ASSERT_GE(face, 0);
  // Comparing the count against kFixtureExpressions also rules out extra expressions being read.
  EXPECT_EQ(model.humanoid.expressions.size(), kFixtureExpressions.size());
  for (const FixtureExpression& expected : kFixtureExpressions) {
    const SourceExpression* expression = FindExpression(model, expected.expression);
    ASSERT_NE(expression, nullptr);
    ASSERT_EQ(expression->morphs.size(), 1u);
    EXPECT_EQ(expression->morphs[0].mesh, face);
    EXPECT_EQ(expression->morphs[0].morph, expected.morph);
    EXPECT_NEAR(expression->morphs[0].weight, expected.weight, 1e-6);
    // The bound morph index must resolve, on the Face mesh, to the name kFaceMorphs gives it.
    EXPECT_EQ(model.meshes[static_cast<std::size_t>(face)]
                  .morphs[static_cast<std::size_t>(expected.morph)]
                  .name,
              kFaceMorphs[static_cast<std::size_t>(expected.morph)]);
  }
}

TEST_P(VrmFiles, OutlineWidthIsOnItsMaterial) {
  const SourceModel model = ReadParts(VrmParts(GetParam().vrm));
  for (const SourceMaterial& material : model.materials) {
    // Only the material named kMaterialName may carry an outline width. Every other material must
    // read as zero.
    EXPECT_NEAR(material.outlineWidth, material.name == kMaterialName ? kOutlineWidthMetres : 0.0,
                1e-9)
        << material.name;
  }
}

// A VRM file is a binary glTF file whatever it is called; assimp itself reads no ".vrm" files.
TEST_P(VrmFiles, AreReadByContentWhateverTheirName) {
  // The same bytes are written under each name below.
  const std::vector<std::uint8_t> glb = PackGlb(VrmParts(GetParam().vrm));
  const fs::path folder = TemporaryFolder();
  // The names cover an uppercase extension, another extension and none at all. Every one must be
  // recognised from the bytes.
  for (const char* name : {"avatar.vrm", "AVATAR.VRM", "avatar.dat", "avatar"}) {
    WriteFile(folder / name, std::string(glb.begin(), glb.end()));
    const ModelReadResult result = ReadModelFile(folder / name);
    ASSERT_TRUE(result.model.has_value()) << name << ": " << result.error;
    EXPECT_EQ(result.model->format, GetParam().format) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(ModelFile, VrmFiles, testing::ValuesIn(kVersions), CaseName<VrmVersion>);

// Without a VRM extension the file reads as "glTF", Y-up, not facing -z, with no bone mapped and
// no expressions.
TEST(ModelFile, PlainGlbHasNoHumanoidMap) {
  const SourceModel model = ReadParts(MakeHumanoidParts());
  EXPECT_EQ(model.format, "glTF");
  EXPECT_EQ(model.upAxis, UpAxis::Y);
  EXPECT_FALSE(model.facesMinusZ);
  EXPECT_TRUE(
      std::ranges::all_of(model.humanoid.bones, [](std::int32_t node) { return node < 0; }));
  EXPECT_TRUE(model.humanoid.expressions.empty());
}

// assimp names unnamed glTF nodes "nodes[N]" and the bones of unnamed joints "bone_N", and a
// name may be repeated outside a skin: the humanoid map and the skins must not depend on names.
struct NodeNaming {
  const char* name;
  // Edits the nodes array of the JSON in place before it is packed and read.
  void (*rename)(json& nodes);
};

const NodeNaming kNamings[] = {
    {"Unnamed",
     [](json& nodes) {
       // Removes the name key from every node, joints included.
       for (json& node : nodes) node.erase("name");
     }},
    // The root and the mesh nodes come first in the tree, so a search by name finds them.
    {"OthersNamedLikeTheHips",
     [](json& nodes) {
       // Gives three non-joint nodes the hips' name, so any lookup by name would find one of them
       // before the real hips.
       for (const std::int32_t node : {kRootNode, kBodyNode, kFaceNode}) {
         nodes[static_cast<std::size_t>(node)]["name"] =
             HumanoidBoneName(HumanBone::Hips, FixtureRig::Vroid);
       }
     }},
};

class VrmNodeNames : public testing::TestWithParam<NodeNaming> {};

TEST_P(VrmNodeNames, DoNotMatterToTheHumanoidOrTheSkin) {
  GltfParts parts = VrmParts(FixtureVrm::Version0);
  GetParam().rename(parts.json["nodes"]);
  const SourceModel model = ReadParts(parts);
  ASSERT_EQ(model.meshes.size(), 2u);
  // The body mesh's skin lists its bones in the fixture's joint order.
  const std::vector<SourceBone>& bones = model.meshes[kBodyMesh].bones;
  ASSERT_EQ(bones.size(), HumanoidJoints().size());
  for (std::size_t joint = 0; joint < HumanoidJoints().size(); ++joint) {
    const std::int32_t node = HumanNode(model, HumanoidJoints()[joint].bone);
    ASSERT_GE(node, 0);
    // The fixture's joint i is glTF node i + 1 and the skin's joint i.
    const std::array<double, 3> read = Translation(model.nodes[static_cast<std::size_t>(node)]);
    // Joint i is node i + 1 in the file, as the comment above says.
    const std::array<double, 3> written = FileTranslation(parts.json, joint + 1);
    for (std::size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(read[axis], written[axis], 1e-6);
    // The skin's bone i must point at the same node the humanoid map gives, not at another node
    // with the same name.
    EXPECT_EQ(bones[joint].node, node);
  }
}

INSTANTIATE_TEST_SUITE_P(ModelFile, VrmNodeNames, testing::ValuesIn(kNamings),
                         CaseName<NodeNaming>);

// With several roots assimp puts a node of its own above them.
TEST(ModelFile, SceneWithSeveralRootsKeepsItsLinks) {
  // Moves the body and face nodes out from under the root and makes them scene roots of their own.
  GltfParts parts = VrmParts(FixtureVrm::Version0);
  json& rootChildren = parts.json["nodes"][kRootNode]["children"];
  for (const std::int32_t meshNode : {kBodyNode, kFaceNode}) {
    // Erases each mesh node's index from the root's children list.
    rootChildren.erase(std::ranges::find(rootChildren, json(meshNode)));
    parts.json["scenes"][0]["nodes"].push_back(meshNode);
  }
  const SourceModel model = ReadParts(parts);
  // ROOT first is the node assimp adds above several roots. The bones and the expression must
  // still resolve through it.
  ASSERT_EQ(model.nodes.size(), 23u);
  EXPECT_EQ(model.nodes[0].name, "ROOT");
  const std::int32_t hips = HumanNode(model, HumanBone::Hips);
  ASSERT_GE(hips, 0);
  EXPECT_EQ(model.nodes[static_cast<std::size_t>(hips)].name,
            HumanoidBoneName(HumanBone::Hips, FixtureRig::Vroid));
  const SourceExpression* blink = FindExpression(model, Expression::Blink);
  ASSERT_NE(blink, nullptr);
  ASSERT_EQ(blink->morphs.size(), 1u);
  EXPECT_EQ(blink->morphs[0].mesh, MeshNamed(model, "Face"));
}

// assimp makes one mesh per primitive ("Face-0", "Face-1"): an expression binds them all.
TEST(ModelFile, ExpressionsBindEveryPrimitiveOfTheirMesh) {
  GltfParts parts = VrmParts(FixtureVrm::Version1);
  json& primitives = parts.json["meshes"][kFaceMesh]["primitives"];
  // Repeats the face's first primitive, so the reader makes two meshes from one glTF mesh.
  primitives.push_back(primitives[0]);
  const SourceModel model = ReadParts(parts);
  const std::int32_t first = MeshNamed(model, "Face-0");
  const std::int32_t second = MeshNamed(model, "Face-1");
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  const SourceExpression* blink = FindExpression(model, Expression::Blink);
  ASSERT_NE(blink, nullptr);
  // There is one binding per primitive, in primitive order, each with the same morph index.
  ASSERT_EQ(blink->morphs.size(), 2u);
  EXPECT_EQ(blink->morphs[0].mesh, first);
  EXPECT_EQ(blink->morphs[1].mesh, second);
  EXPECT_EQ(blink->morphs[1].morph, blink->morphs[0].morph);
}

TEST(ModelFile, ClipsKeepTheirKeysInSeconds) {
  const SourceModel model = ReadParts(MakeHumanoidParts());
  // The wave clip comes first and the smile clip second.
  ASSERT_EQ(model.clips.size(), 2u);
  const SourceClip& wave = model.clips[0];
  EXPECT_EQ(wave.name, kWaveClip);
  EXPECT_NEAR(wave.seconds, kWaveSeconds, 1e-6);
  std::set<std::string> moved;
  // Collects the names of the nodes the wave animates. Hips, left upper arm and left lower arm
  // must be among them.
  for (const NodeChannel& channel : wave.nodes)
    moved.insert(model.nodes[static_cast<std::size_t>(channel.node)].name);
  for (const HumanBone bone : {HumanBone::Hips, HumanBone::LeftUpperArm, HumanBone::LeftLowerArm}) {
    EXPECT_TRUE(moved.contains(HumanoidBoneName(bone, FixtureRig::Vroid)));
  }
  const SourceClip& smile = model.clips[1];
  EXPECT_EQ(smile.name, kSmileClip);
  ASSERT_EQ(smile.morphs.size(), 1u);
  EXPECT_EQ(smile.morphs[0].mesh, MeshNamed(model, "Face"));
  const auto& keys = smile.morphs[0].weights;
  // Three keys, with the last at the clip's length. Each key holds one weight per face morph, and
  // the first key is all zeros.
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_NEAR(keys[2].seconds, kSmileSeconds, 1e-6);
  EXPECT_EQ(keys[0].value, (std::vector<double>{0, 0, 0}));
  ASSERT_EQ(keys[1].value.size(), 3u);
  EXPECT_NEAR(keys[1].value[0], 1.0, 1e-6);
  EXPECT_NEAR(keys[1].value[1], 0.5, 1e-6);
  EXPECT_NEAR(keys[1].value[2], 1.0, 1e-6);
}

TEST(ModelFile, EmbeddedImageIsTheFilesBytes) {
  const GltfParts parts = MakeHumanoidParts();
  const SourceModel model = ReadParts(parts);
  ASSERT_EQ(model.images.size(), 1u);
  const json& view =
      parts.json["bufferViews"][parts.json["images"][0]["bufferView"].get<std::size_t>()];
  // The image's bytes are the slice of the binary chunk that its bufferView names. The read image
  // must match it byte for byte.
  const auto begin = parts.binary.begin() + view["byteOffset"].get<std::ptrdiff_t>();
  EXPECT_EQ(model.images[0].encoded,
            std::vector<std::uint8_t>(begin, begin + view["byteLength"].get<std::ptrdiff_t>()));
  const auto skin =
      std::ranges::find(model.materials, std::string(kMaterialName), &SourceMaterial::name);
  ASSERT_NE(skin, model.materials.end());
  // The skin material's image index 0 refers to that single image.
  EXPECT_EQ(skin->image, 0);
}

struct MaterialCase {
  const char* name;
  json material;  // members put on the test model's material
  AlphaUse alpha;
  bool doubleSided;
  float opacity;
};

// The Opaque case merges an empty object, so the fixture's material is read unchanged.
const MaterialCase kMaterialCases[] = {
    {"Opaque", json::object(), AlphaUse::Opaque, false, 1.0f},
    {"Masked", {{"alphaMode", "MASK"}, {"doubleSided", true}}, AlphaUse::Mask, true, 1.0f},
    // The colour's alpha is the opacity once, not its square.
    {"Blended",
     {{"alphaMode", "BLEND"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0.25, 0.5}}}}},
     AlphaUse::Blend,
     false,
     0.5f},
};

class GltfMaterials : public testing::TestWithParam<MaterialCase> {};

TEST_P(GltfMaterials, SayHowTheyUseAlpha) {
  GltfParts parts = MakeHumanoidParts();
  // With merge_objects true, nlohmann's update merges nested objects such as pbrMetallicRoughness
  // into the existing ones instead of replacing them.
  parts.json["materials"][0].update(GetParam().material, /*merge_objects=*/true);
  const SourceModel model = ReadParts(parts);
  const auto skin =
      std::ranges::find(model.materials, std::string(kMaterialName), &SourceMaterial::name);
  ASSERT_NE(skin, model.materials.end());
  EXPECT_EQ(skin->alpha, GetParam().alpha);
  EXPECT_EQ(skin->doubleSided, GetParam().doubleSided);
  // diffuse[3] holds the opacity. The blended case must read 0.5, not 0.25.
  EXPECT_FLOAT_EQ(skin->diffuse[3], GetParam().opacity);
}

INSTANTIATE_TEST_SUITE_P(ModelFile, GltfMaterials, testing::ValuesIn(kMaterialCases),
                         CaseName<MaterialCase>);

// glTF's texture coordinates put v = 0 at the image's top row, as SourceMesh does: they come
// through unchanged (assimp turns them upside down as it reads, and back again).
TEST(ModelFile, TextureCoordinatesKeepTheTopRowAtZero) {
  // Builds a one-triangle file by hand, without the humanoid fixture.
  GlbBuilder builder;
  const std::array<float, 9> positions{0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The v values are uneven, so a flip to 1 − v would be seen: 0.125 would come back as 0.875.
  const std::array<float, 6> uvs{0.25f, 0.125f, 0.75f, 0.125f, 0.5f, 0.875f};
  const std::array<std::uint32_t, 3> indices{0, 1, 2};
  json& document = builder.json();
  document["asset"] = {{"version", "2.0"}};
  document["meshes"] = {
      {{"primitives",
        {{{"attributes",
           {{"POSITION", builder.AddFloats(positions, 3, BufferUse::Vertices, true)},
            {"TEXCOORD_0", builder.AddFloats(uvs, 2, BufferUse::Vertices, false)}}},
          {"indices", builder.AddIndices(indices)}}}}}};
  document["nodes"] = {{{"mesh", 0}}};
  document["scenes"] = {{{"nodes", {0}}}};
  // Finish is called on an rvalue builder, so the builder is not used after it.
  const SourceModel model = ReadParts(std::move(builder).Finish());
  ASSERT_EQ(model.meshes.size(), 1u);
  const auto& read = model.meshes[0].uvs;
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(read[i][0], uvs[2 * i]);
    EXPECT_FLOAT_EQ(read[i][1], uvs[2 * i + 1]);
  }
}

}  // namespace
