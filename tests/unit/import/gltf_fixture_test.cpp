// The test models every other import test stands on, checked against the glTF rules and against
// a reference reader (assimp): a broken fixture would make those tests pass or fail for nothing.
#include "tests/unit/import/gltf_fixture.h"

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <span>
#include <string>

#include "tests/unit/case_name.h"

namespace {

using nlohmann::json;

// One named set of options: each parameterised suite below builds its model from `options`, and
// `name` tells the cases apart.
struct Variant {
  const char* name;
  HumanoidOptions options;
};

// Starts from the default options and applies one change, so each variant differs from the default
// only in what its lambda sets; the lambdas capture nothing, so they convert to this plain
// function pointer.
HumanoidOptions With(void (*change)(HumanoidOptions&)) {
  HumanoidOptions options;
  change(options);
  return options;
}

const Variant kVariants[] = {
    {"Default", {}},
    {"Vrm0", With([](HumanoidOptions& o) { o.vrm = FixtureVrm::Version0; })},
    {"Vrm1", With([](HumanoidOptions& o) { o.vrm = FixtureVrm::Version1; })},
    {"Mixamo", With([](HumanoidOptions& o) { o.rig = FixtureRig::Mixamo; })},
    {"Blender", With([](HumanoidOptions& o) { o.rig = FixtureRig::Blender; })},
    {"ZUpCentimetres", With([](HumanoidOptions& o) { o.zUpCentimetres = true; })},
    {"Vrm0ZUpCentimetres", With([](HumanoidOptions& o) {
       o.vrm = FixtureVrm::Version0;
       o.zUpCentimetres = true;
     })},
    {"JointAxesAlongBones", With([](HumanoidOptions& o) { o.jointAxesAlongBones = true; })},
    {"BlenderZUpAxesAlongBones", With([](HumanoidOptions& o) {
       o.rig = FixtureRig::Blender;
       o.zUpCentimetres = true;
       o.jointAxesAlongBones = true;
     })},
    {"Vrm0AxesAlongBones", With([](HumanoidOptions& o) {
       o.vrm = FixtureVrm::Version0;
       o.jointAxesAlongBones = true;
     })},
    {"NoMorphs", With([](HumanoidOptions& o) { o.morphs = false; })},
    {"NoClips", With([](HumanoidOptions& o) { o.clips = false; })},
    {"ExtraInfluences", With([](HumanoidOptions& o) { o.extraInfluences = true; })},
    {"Subdivided", With([](HumanoidOptions& o) { o.subdivisions = 3; })},
    {"TextureNotPowerOfTwo", With([](HumanoidOptions& o) {
       o.textureWidth = 300;
       o.textureHeight = 200;
     })},
};

// ---------------------------------------------------------------------------------------------
// What assimp reads.

aiMatrix4x4 WorldOf(const aiNode* node) {
  aiMatrix4x4 world;
  // Multiplying each parent on the left while climbing gives root × … × node, which is the node's
  // world matrix; the default aiMatrix4x4 is the identity, so a null node yields the identity.
  for (; node != nullptr; node = node->mParent) world = node->mTransformation * world;
  return world;
}

class FixtureVariantTest : public testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    // The validation step makes assimp reject a scene whose data structure is inconsistent, so a
    // malformed fixture fails here rather than in a later check; the "glb" hint names the format
    // because bytes in memory carry no file extension.
    glb_ = MakeHumanoidGlb(GetParam().options);
    scene_ = importer_.ReadFileFromMemory(glb_.data(), glb_.size(),
                                          aiProcess_ValidateDataStructure, "glb");
    // A fatal failure in SetUp stops the test body from running, so no test dereferences a null
    // scene_.
    ASSERT_NE(scene_, nullptr) << importer_.GetErrorString();
  }

  // FindNode searches the whole tree by name and returns null when no node matches.
  const aiNode* Node(const std::string& name) const {
    return scene_->mRootNode->FindNode(name.c_str());
  }

  const HumanoidOptions& options() const { return GetParam().options; }

  std::vector<std::uint8_t> glb_;
  // The scene belongs to this importer and lives only as long as it does, so both are members.
  Assimp::Importer importer_;
  const aiScene* scene_ = nullptr;
};

TEST_P(FixtureVariantTest, HasTheMeshesJointsAndClipsItPromises) {
  ASSERT_EQ(scene_->mNumMeshes, 2u);
  EXPECT_STREQ(scene_->mMeshes[kBodyMesh]->mName.C_Str(), "Body");
  EXPECT_STREQ(scene_->mMeshes[kFaceMesh]->mName.C_Str(), "Face");
  // Both meshes' faces are summed, so the total must equal HumanoidTriangles(subdivisions), for
  // example 480 at 1 subdivision.
  std::int64_t triangles = 0;
  std::set<std::string> bones;
  for (const aiMesh* mesh : std::span(scene_->mMeshes, scene_->mNumMeshes)) {
    triangles += mesh->mNumFaces;
    for (const aiBone* bone : std::span(mesh->mBones, mesh->mNumBones)) {
      bones.insert(bone->mName.C_Str());
    }
  }
  EXPECT_EQ(triangles, HumanoidTriangles(options().subdivisions));
  std::set<std::string> joints;
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    joints.insert(HumanoidBoneName(joint.bone, options().rig));
    EXPECT_NE(Node(HumanoidBoneName(joint.bone, options().rig)), nullptr);
  }
  // The bones skinning the meshes must be exactly the joints' names: no joint may be left
  // unskinned and no extra bone may appear.
  EXPECT_EQ(bones, joints);

  const aiMesh* face = scene_->mMeshes[kFaceMesh];
  ASSERT_EQ(face->mNumAnimMeshes, options().morphs ? kFaceMorphs.size() : 0u);
  for (std::size_t i = 0; i < face->mNumAnimMeshes; ++i) {
    EXPECT_EQ(face->mAnimMeshes[i]->mName.C_Str(), kFaceMorphs[i]);
  }

  // "Smile" animates the face's morphs, so it exists only when morphs do: clips with morphs give
  // 2, clips without morphs give 1, and no clips give 0.
  const std::size_t clips = options().clips ? (options().morphs ? 2 : 1) : 0;
  ASSERT_EQ(scene_->mNumAnimations, clips);
  if (clips > 0) {
    const aiAnimation* wave = scene_->mAnimations[0];
    EXPECT_EQ(wave->mName.C_Str(), kWaveClip);
    EXPECT_NEAR(wave->mDuration / wave->mTicksPerSecond, kWaveSeconds, 1e-6);
    // Three channels: the upper arm, the lower arm and the hips.
    EXPECT_EQ(wave->mNumChannels, 3u);
  }
  if (clips > 1) {
    const aiAnimation* smile = scene_->mAnimations[1];
    EXPECT_EQ(smile->mName.C_Str(), kSmileClip);
    EXPECT_NEAR(smile->mDuration / smile->mTicksPerSecond, kSmileSeconds, 1e-6);
    ASSERT_EQ(smile->mNumMorphMeshChannels, 1u);
    EXPECT_EQ(smile->mMorphMeshChannels[0]->mNumKeys, 3u);
  }
}

TEST_P(FixtureVariantTest, StandsOnTheFloorAtItsHeightWithItsLeftHandWhereItsConventionSays) {
  // The centimetre root scales the model 100 times, so heights and tolerances grow by the same
  // factor; 1.6 becomes 160.
  const double scale = options().zUpCentimetres ? 100.0 : 1.0;
  // The bounds start far outside any vertex so that the first point replaces them.
  aiVector3D low(1e9f, 1e9f, 1e9f);
  aiVector3D high(-1e9f, -1e9f, -1e9f);
  for (const aiMesh* mesh : std::span(scene_->mMeshes, scene_->mNumMeshes)) {
    // The node is looked up by the mesh's name, so the mesh nodes must be named like their meshes
    // ("Body", "Face").
    const aiMatrix4x4 world = WorldOf(Node(mesh->mName.C_Str()));
    for (const aiVector3D& local : std::span(mesh->mVertices, mesh->mNumVertices)) {
      const aiVector3D point = world * local;
      low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
      high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    }
  }
  EXPECT_NEAR(low.y, 0.0, 1e-4 * scale);
  EXPECT_NEAR(high.y, kHumanoidHeight * scale, 1e-4 * scale);

  // A VRM 0.x model faces -z, which puts its left hand toward -x, so the signs of x and of the
  // forward test flip.
  const bool facesMinusZ = options().vrm == FixtureVrm::Version0;
  const aiVector3D hand =
      WorldOf(Node(HumanoidBoneName(HumanBone::LeftHand, options().rig))) * aiVector3D();
  EXPECT_GT(facesMinusZ ? -hand.x : hand.x, 0.5 * scale);
  EXPECT_NEAR(hand.y, 1.32 * scale, 1e-4 * scale);
  // The feet's tubes run forward, past the back of the hips.
  EXPECT_GT(facesMinusZ ? -(high.z + low.z) : high.z + low.z, 0.01 * scale);
}

// Skinned by its bind pose, every vertex stays where the mesh's node puts it: the inverse bind
// matrices match the rest pose.
TEST_P(FixtureVariantTest, ItsBindPoseIsItsRestPose) {
  // Each vertex is skinned as the sum over bones of weight × (joint world × offset matrix) ×
  // vertex; when the bind pose matches the rest pose, each term equals the mesh node's world
  // transform applied to the vertex.
  for (const aiMesh* mesh : std::span(scene_->mMeshes, scene_->mNumMeshes)) {
    const aiMatrix4x4 meshWorld = WorldOf(Node(mesh->mName.C_Str()));
    std::vector<aiVector3D> skinned(mesh->mNumVertices);
    std::vector<float> weightSums(mesh->mNumVertices, 0.0f);
    for (const aiBone* bone : std::span(mesh->mBones, mesh->mNumBones)) {
      const aiMatrix4x4 bind = WorldOf(Node(bone->mName.C_Str())) * bone->mOffsetMatrix;
      for (const aiVertexWeight& weight : std::span(bone->mWeights, bone->mNumWeights)) {
        skinned[weight.mVertexId] += (bind * mesh->mVertices[weight.mVertexId]) * weight.mWeight;
        weightSums[weight.mVertexId] += weight.mWeight;
      }
    }
    // Under the centimetre root the coordinates are 100 times larger and so is the float error, so
    // the tolerance widens from 1e-4 to 1e-2.
    const float tolerance = options().zUpCentimetres ? 1e-2f : 1e-4f;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      // The weights must sum to 1; otherwise the sum above would scale the vertex toward or away
      // from the origin.
      ASSERT_NEAR(weightSums[v], 1.0f, 1e-5f) << mesh->mName.C_Str() << " vertex " << v;
      const aiVector3D expected = meshWorld * mesh->mVertices[v];
      ASSERT_LT((skinned[v] - expected).Length(), tolerance) << mesh->mName.C_Str() << " " << v;
    }
  }
}

TEST_P(FixtureVariantTest, TrianglesFaceOutward) {
  for (const aiMesh* mesh : std::span(scene_->mMeshes, scene_->mNumMeshes)) {
    ASSERT_TRUE(mesh->HasNormals());
    for (const aiFace& face : std::span(mesh->mFaces, mesh->mNumFaces)) {
      ASSERT_EQ(face.mNumIndices, 3u);
      const aiVector3D a = mesh->mVertices[face.mIndices[0]];
      // In assimp `^` is the cross product and `*` the dot product: counter-clockwise winding
      // gives a cross product that points along the normal when the triangle faces outward.
      const aiVector3D across = (mesh->mVertices[face.mIndices[1]] - a) ^
                                (mesh->mVertices[face.mIndices[2]] - a);
      ASSERT_GT(across * mesh->mNormals[face.mIndices[0]], 0.0f) << mesh->mName.C_Str();
    }
  }
}

// Counts each vertex's bones that carry a weight above zero, so a padded slot with weight 0 is not
// an influence, and returns the largest count.
std::size_t MostInfluences(const aiMesh* mesh) {
  std::vector<std::size_t> counts(mesh->mNumVertices, 0);
  for (const aiBone* bone : std::span(mesh->mBones, mesh->mNumBones)) {
    for (const aiVertexWeight& weight : std::span(bone->mWeights, bone->mNumWeights)) {
      if (weight.mWeight > 0.0f) ++counts[weight.mVertexId];
    }
  }
  return *std::ranges::max_element(counts);
}

TEST_P(FixtureVariantTest, VerticesBlendAtMostFourJointsUnlessAskedForMore) {
  const std::size_t most = MostInfluences(scene_->mMeshes[kBodyMesh]);
  if (options().extraInfluences) {
    EXPECT_GT(most, 4u);
    EXPECT_LE(most, 8u);
  } else {
    // Exactly 4 without extra influences, so the default model really fills every slot of a
    // four-influence vertex.
    EXPECT_EQ(most, 4u);
  }
}

// The embedded PNG's size, from its header: the width and height follow the signature and the
// IHDR chunk's length and type, big-endian.
TEST_P(FixtureVariantTest, EmbedsItsTextureAtTheSizeAsked) {
  ASSERT_EQ(scene_->mNumTextures, 1u);
  const aiTexture* texture = scene_->mTextures[0];
  // In assimp a height of 0 marks compressed data, and mWidth then holds its length in bytes.
  ASSERT_EQ(texture->mHeight, 0u);  // compressed: mWidth is its length in bytes
  // At least 24 bytes, so the reads at offsets 16 to 23 stay inside the data.
  ASSERT_GE(texture->mWidth, 24u);
  const auto* png = reinterpret_cast<const std::uint8_t*>(texture->pcData);
  const auto bigEndian = [png](std::size_t at) {
    // Each byte is promoted to int before shifting, which assembles the most significant byte
    // first.
    return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  // Offset 16 is 8 signature bytes, then 4 bytes of chunk length and 4 of type "IHDR"; the height
  // follows at 20.
  EXPECT_EQ(bigEndian(16), options().textureWidth);
  EXPECT_EQ(bigEndian(20), options().textureHeight);
}

INSTANTIATE_TEST_SUITE_P(Variants, FixtureVariantTest, testing::ValuesIn(kVariants),
                         CaseName<Variant>);

// Where a joint is in the Wave clip's second key (0.5 s), from the clip's keys and the rest pose
// of the nodes it does not move.
aiVector3D WavingPosition(const aiScene* scene, const std::string& joint) {
  // Index 0 is "Wave", so the model must have clips.
  const aiAnimation* wave = scene->mAnimations[0];
  aiVector3D position;
  // Walks from the joint up to the root, applying each node's local matrix to the point; starting
  // at the origin, this yields the joint's world position.
  for (const aiNode* node = scene->mRootNode->FindNode(joint.c_str()); node != nullptr;
       node = node->mParent) {
    aiMatrix4x4 local = node->mTransformation;
    for (const aiNodeAnim* channel : std::span(wave->mChannels, wave->mNumChannels)) {
      if (channel->mNodeName != node->mName) continue;
      aiVector3D scaling;
      aiQuaternion rotation;
      aiVector3D translation;
      // Decomposing keeps the node's own scale (such as the centimetre root's 100) while the key
      // replaces only its rotation and translation.
      local.Decompose(scaling, rotation, translation);
      // Key 1 is the 0.5 s key: 5 keys over 2 s fall at 0, 0.5, 1, 1.5 and 2 s.
      if (channel->mNumRotationKeys > 1) rotation = channel->mRotationKeys[1].mValue;
      if (channel->mNumPositionKeys > 1) translation = channel->mPositionKeys[1].mValue;
      local = aiMatrix4x4(scaling, rotation, translation);
    }
    position = local * position;
  }
  return position;
}

// With the joints' axes turned along their bones the keys differ, the motion must not.
class FixtureAxesTest : public testing::TestWithParam<Variant> {};

TEST_P(FixtureAxesTest, TurnedJointAxesKeepTheMotion) {
  HumanoidOptions turned = GetParam().options;
  turned.jointAxesAlongBones = true;
  // The two models differ only in jointAxesAlongBones, so any difference in positions comes from
  // the turned axes.
  const std::vector<std::uint8_t> plainGlb = MakeHumanoidGlb(GetParam().options);
  const std::vector<std::uint8_t> turnedGlb = MakeHumanoidGlb(turned);
  Assimp::Importer plainImporter;
  Assimp::Importer turnedImporter;
  // Flags 0: no post-processing alters the nodes or keys being compared.
  const aiScene* plain = plainImporter.ReadFileFromMemory(plainGlb.data(), plainGlb.size(), 0, "glb");
  const aiScene* turnedScene =
      turnedImporter.ReadFileFromMemory(turnedGlb.data(), turnedGlb.size(), 0, "glb");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(turnedScene, nullptr);

  const float scale = turned.zUpCentimetres ? 100.0f : 1.0f;
  const std::string arm = HumanoidBoneName(HumanBone::LeftUpperArm, turned.rig);
  const aiMatrix4x4 armRest = WorldOf(turnedScene->mRootNode->FindNode(arm.c_str()));
  // Subtracting the origin's image leaves the direction the arm's local y axis takes in the world;
  // the T-pose arm runs along ±x, so |x| equals the scale, 1 or 100.
  const aiVector3D armAxis = armRest * aiVector3D(0, 1, 0) - armRest * aiVector3D();
  EXPECT_NEAR(std::abs(armAxis.x), scale, 1e-4f * scale) << "the arm's y axis runs along it";

  // The head is not moved by the arm's keys, but the hips' translation keys carry it, so it checks
  // the hips' channel as well.
  for (const HumanBone bone : {HumanBone::LeftHand, HumanBone::LeftLowerArm, HumanBone::Head}) {
    const std::string name = HumanoidBoneName(bone, turned.rig);
    const aiVector3D expected = WavingPosition(plain, name);
    EXPECT_LT((WavingPosition(turnedScene, name) - expected).Length(), 1e-5f * scale) << name;
  }
  // The wave raises the hand above the head, or the comparison above proves nothing.
  EXPECT_GT(WavingPosition(plain, HumanoidBoneName(HumanBone::LeftHand, turned.rig)).y,
            1.7f * scale);
}

// Only these three bases; kVariants already covers the Blender and VRM combinations with turned
// axes.
INSTANTIATE_TEST_SUITE_P(
    Variants, FixtureAxesTest,
    testing::Values(Variant{"YUp", {}},
                    Variant{"Vrm0", With([](HumanoidOptions& o) { o.vrm = FixtureVrm::Version0; })},
                    Variant{"ZUpCentimetres",
                            With([](HumanoidOptions& o) { o.zUpCentimetres = true; })}),
    CaseName<Variant>);

// ---------------------------------------------------------------------------------------------
// The glTF rules a reader may rely on, checked on the document itself.

class FixtureDocumentTest : public testing::TestWithParam<Variant> {};

TEST_P(FixtureDocumentTest, BufferViewsAreAlignedAndInsideTheBuffer) {
  const GltfParts parts = MakeHumanoidParts(GetParam().options);
  // A GLB holds its binary in one buffer, its BIN chunk, whose length must equal the binary's and
  // be a multiple of 4.
  ASSERT_EQ(parts.json["buffers"].size(), 1u);
  EXPECT_EQ(parts.json["buffers"][0]["byteLength"], parts.binary.size());
  EXPECT_EQ(parts.binary.size() % 4, 0u);
  for (const json& view : parts.json["bufferViews"]) {
    const std::size_t offset = view["byteOffset"];
    // Views start on 4-byte boundaries, so float accessors read aligned data.
    EXPECT_EQ(offset % 4, 0u);
    EXPECT_LE(offset + view["byteLength"].get<std::size_t>(), parts.binary.size());
  }
}

// The bounds glTF asks of positions (morph targets' too) are those of the data.
TEST_P(FixtureDocumentTest, PositionsCarryTheirExactBounds) {
  const GltfParts parts = MakeHumanoidParts(GetParam().options);
  std::vector<std::int32_t> positions;
  for (const json& mesh : parts.json["meshes"]) {
    for (const json& primitive : mesh["primitives"]) {
      positions.push_back(primitive["attributes"]["POSITION"]);
      // value() gives an empty array when a primitive has no targets, so NoMorphs only checks the
      // base positions.
      for (const json& target : primitive.value("targets", json::array())) {
        positions.push_back(target["POSITION"]);
      }
    }
  }
  ASSERT_FALSE(positions.empty());
  for (const std::int32_t index : positions) {
    const json& accessor = parts.json["accessors"][static_cast<std::size_t>(index)];
    const json& view = parts.json["bufferViews"][accessor["bufferView"].get<std::size_t>()];
    std::vector<float> values(accessor["count"].get<std::size_t>() * 3);
    // The view must be tightly packed, count × 12 bytes, since the copy below assumes no byte
    // stride.
    ASSERT_EQ(view["byteLength"].get<std::size_t>(), values.size() * sizeof(float));
    std::memcpy(values.data(), parts.binary.data() + view["byteOffset"].get<std::size_t>(),
                values.size() * sizeof(float));
    for (std::size_t c = 0; c < 3; ++c) {
      float low = values[c];
      float high = values[c];
      // Component c sits at c, c + 3, c + 6, …, so x, y and z are scanned separately.
      for (std::size_t i = c; i < values.size(); i += 3) {
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
      }
      // Compared exactly: the written bounds must equal the data's extremes with no rounding.
      EXPECT_EQ(accessor["min"][c].get<float>(), low) << index;
      EXPECT_EQ(accessor["max"][c].get<float>(), high) << index;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, FixtureDocumentTest, testing::ValuesIn(kVariants),
                         CaseName<Variant>);

// ---------------------------------------------------------------------------------------------
// The helpers beside the models.

TEST(FixtureNamesTest, EachRigNamesEveryJointDifferently) {
  for (const FixtureRig rig : {FixtureRig::Vroid, FixtureRig::Mixamo, FixtureRig::Blender}) {
    std::set<std::string> names;
    for (const HumanoidJoint& joint : HumanoidJoints()) {
      const std::string name = HumanoidBoneName(joint.bone, rig);
      EXPECT_FALSE(name.empty());
      // insert() returns false for a duplicate, so two joints sharing a name within one rig fail
      // here.
      EXPECT_TRUE(names.insert(name).second) << name;
    }
  }
  // The humanoid has no upper chest, so its name is empty.
  EXPECT_EQ(HumanoidBoneName(HumanBone::UpperChest, FixtureRig::Vroid), "");
}

TEST(FixtureSizeTest, SubdivisionsComeNearestTheTrianglesAsked) {
  // Below the smallest model the answer clamps to 1; an exact count maps back to its own
  // subdivisions.
  EXPECT_EQ(SubdivisionsForTriangles(0), 1);
  EXPECT_EQ(SubdivisionsForTriangles(HumanoidTriangles(5)), 5);
  const std::int32_t benchmark = SubdivisionsForTriangles(20000);
  EXPECT_LT(std::abs(HumanoidTriangles(benchmark) - 20000), 2000);
  // A count beyond the largest model clamps to 64.
  EXPECT_EQ(SubdivisionsForTriangles(1'000'000'000), 64);
}

TEST(GlbPackingTest, PadsTheJsonWithSpacesAndTheBinaryWithZeros) {
  const std::vector<std::uint8_t> glb = PackGlb("{}", std::vector<std::uint8_t>{7});
  // 36 = 12 header bytes + (8 chunk header + "{}" padded to 4) + (8 chunk header + one byte padded
  // to 4).
  const std::vector<std::uint8_t> expected{
      'g', 'l', 'T', 'F', 2, 0, 0, 0, 36, 0, 0, 0,               // header: 36 bytes in all
      4, 0, 0, 0, 'J', 'S', 'O', 'N', '{', '}', ' ', ' ',        // JSON chunk
      4, 0, 0, 0, 'B', 'I', 'N', 0, 7, 0, 0, 0};                 // binary chunk
  EXPECT_EQ(glb, expected);
  // An empty binary leaves out the BIN chunk: 12 + 8 + 4 = 24 bytes.
  EXPECT_EQ(PackGlb("{}", {}).size(), 24u);
}

}  // namespace
