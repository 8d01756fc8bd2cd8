// Models made by code for the importer's tests and benchmarks, so that none depends on a
// downloaded file: a skinned humanoid written as a binary glTF file (GLB), with options for each
// thing the import must cope with (the usual rigs' bone names, morph targets, clips, VRM 0.x and
// 1.0 extensions, a z-up centimetre root, more than four skin influences, a texture of any size).
// The functions return the file's bytes or its parts; the constants say what every variant holds,
// for tests to compare with what they read.
//
// The humanoid: 1.6 m tall in metres, y up, standing on y = 0, facing +z with its left hand toward
// +x, in a T-pose, every joint's rest rotation the identity unless asked otherwise. Joints hips → spine → chest → neck →
// head, chest → shoulder → upper arm → lower arm → hand on each side, hips → upper leg → lower leg
// → foot on each side. Two skinned meshes, "Body" (a tube around each bone but the head) and
// "Face" (the head, with the morph targets), sharing the material "Skin" with an embedded PNG.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/import/glb_builder.h"
#include "tests/unit/import/humanoid_body.h"
#include "tools/nimbet_import/source_model.h"

// Whose bone names the joints carry.
enum class FixtureRig {
  Vroid,    // "J_Bip_C_Hips", "J_Bip_L_UpperArm", ...: VRM models made with VRoid
  Mixamo,   // "mixamorig:Hips", "mixamorig:Spine1" (chest), "mixamorig:LeftArm", ...
  Blender,  // "hips", "chest", "upper_arm.L", "forearm.L", "thigh.L", "shin.L", "foot.L", ...
};

enum class FixtureVrm {
  None,
  Version0,  // the "VRM" extension; the model faces -z (left hand toward -x), as such models do
  Version1,  // the "VRMC_vrm" extension and a "VRMC_materials_mtoon" material
};

struct HumanoidOptions {
  FixtureRig rig = FixtureRig::Vroid;
  FixtureVrm vrm = FixtureVrm::None;
  std::int32_t subdivisions = 1;  // HumanoidTriangles(): 480 at 1, 21 760 at 8
  bool morphs = true;             // kFaceMorphs on "Face" (and the VRM expressions bound to them)
  bool clips = true;              // "Wave", and with morphs "Smile"
  // The way exporters from z-up tools write a model: the content z-up in metres under a root
  // turned -90° about x and scaled 100 times, so the scene shows it y up, 160 units tall.
  bool zUpCentimetres = false;
  // Each joint's y axis turned along its bone, as Blender exports rigs: rest rotations that are
  // not the identity, inverse bind matrices that turn as well as move. The shape and the clips'
  // motions stay the same.
  bool jointAxesAlongBones = false;
  // Vertices near the joints keep up to 8 influences (JOINTS_1 / WEIGHTS_1) instead of 4.
  bool extraInfluences = false;
  std::int32_t textureWidth = 64;   // any size from 1 to 4096; 300 × 200 tests resizing
  std::int32_t textureHeight = 64;
  std::string title = "Fixture";    // the VRM title (0.x "title", 1.0 "name")
};

// Node 0 is the root "Armature"; the joints follow in the order of HumanoidJoints() (the joint
// HumanoidJoints()[i] is node i + 1 and the skin's joint i), then the mesh nodes.
inline constexpr std::int32_t kRootNode = 0;
inline constexpr std::int32_t kBodyNode = 20;
inline constexpr std::int32_t kFaceNode = 21;
// glTF mesh indices; each has one primitive, so assimp reads them as meshes 0 and 1 too.
inline constexpr std::int32_t kBodyMesh = 0;
inline constexpr std::int32_t kFaceMesh = 1;

inline constexpr std::array<std::string_view, 3> kFaceMorphs{"blink", "aa", "happy"};

// The VRM expressions (both versions) and the face morph each binds, at this weight.
struct FixtureExpression {
  Expression expression = Expression::Blink;
  std::int32_t morph = 0;  // index into kFaceMorphs
  double weight = 1.0;
};
inline constexpr std::array<FixtureExpression, 3> kFixtureExpressions{{
    {Expression::Blink, 0, 1.0}, {Expression::Aa, 1, 1.0}, {Expression::Happy, 2, 0.8}}};

// The MToon material's outline (both VRM versions; 0.x stores it as 0.5 cm, world mode).
inline constexpr double kOutlineWidthMetres = 0.005;
inline constexpr std::string_view kMaterialName = "Skin";
inline constexpr double kHumanoidHeight = 1.6;

// "Wave": the left arm raised and waving (rotation keys on the upper and lower arm) while the
// hips bob (translation keys), 5 keys over 2 s. "Smile": the face's morph weights, 3 keys over 1 s,
// all targets 0 at both ends and blink 1, aa 0.5, happy 1 in the middle.
inline constexpr std::string_view kWaveClip = "Wave";
inline constexpr double kWaveSeconds = 2.0;
inline constexpr std::string_view kSmileClip = "Smile";
inline constexpr double kSmileSeconds = 1.0;

// The node name of the joint of `bone` in a rig's naming; "" for a bone the humanoid lacks.
std::string HumanoidBoneName(HumanBone bone, FixtureRig rig);

// The subdivisions (1 to 64) whose triangle count is nearest `triangles`.
std::int32_t SubdivisionsForTriangles(std::int64_t triangles);

GltfParts MakeHumanoidParts(const HumanoidOptions& options = {});
std::vector<std::uint8_t> MakeHumanoidGlb(const HumanoidOptions& options = {});
