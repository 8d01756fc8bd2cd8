// A model as its file gives it, in the file's own units and axes: the node tree, the meshes with
// their skins and morph targets, the materials and images, and the animation clips. Plain values
// with no trace of the reading library, so that turning a model into a character can be tested
// and fuzzed without any file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_character/vec3.h"

struct Quaternion {
  double w = 1.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Row-major, acting on column vectors: the translation is in elements 3, 7 and 11.
using Matrix4x4 = std::array<double, 16>;
inline constexpr Matrix4x4 kIdentityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct SourceNode {
  std::string name;           // as the file gives it; may be empty or repeated
  std::int32_t parent = -1;   // an earlier node, or -1 for a root
  Matrix4x4 local = kIdentityMatrix;  // relative to the parent, in the file's rest pose
};

struct BoneWeight {
  std::uint32_t vertex = 0;
  float weight = 0.0f;
};

struct SourceBone {
  std::int32_t node = -1;      // the node that moves these vertices
  Matrix4x4 offset = kIdentityMatrix;  // mesh space to the bone's space in the bind pose
  std::vector<BoneWeight> weights;
};

// One morph target: the whole mesh's positions (and normals, when given) with the target fully on.
struct SourceMorphTarget {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // empty, or one per position
};

struct SourceMesh {
  std::string name;
  std::int32_t node = -1;      // the node that places it, -1 when no node does
  std::int32_t material = -1;  // index into SourceModel::materials, -1 for none
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;                  // empty, or one per position
  std::vector<std::array<float, 2>> uvs;      // empty, or one per position; v = 0 at the top row
  std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into positions
  std::vector<SourceBone> bones;
  std::vector<SourceMorphTarget> morphs;
};

enum class AlphaUse { Opaque, Mask, Blend };

struct SourceMaterial {
  std::string name;
  std::array<float, 4> diffuse{1, 1, 1, 1};  // linear RGBA, multiplied with the image
  std::int32_t image = -1;  // index into SourceModel::images, -1 for none
  AlphaUse alpha = AlphaUse::Opaque;
  bool doubleSided = false;
  double outlineWidth = 0.0;  // an outline shader's width (MToon) in the model's units; 0 none
};

// An image as the file holds it: encoded bytes (PNG, JPEG, ...) or, for the rare file that stores
// raw texels, width × height RGBA pixels. `source` names where it came from, for messages.
struct SourceImage {
  std::string source;
  std::vector<std::uint8_t> encoded;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

template <typename Value>
struct Key {
  double seconds = 0.0;
  Value value{};
};

struct NodeChannel {
  std::int32_t node = -1;
  std::vector<Key<Vec3>> translations;
  std::vector<Key<Quaternion>> rotations;
  std::vector<Key<Vec3>> scales;
};

struct MorphChannel {
  std::int32_t mesh = -1;
  // Each key holds a weight per morph target of the mesh (0 to 1).
  std::vector<Key<std::vector<double>>> weights;
};

struct SourceClip {
  std::string name;
  double seconds = 0.0;  // the clip's length
  std::vector<NodeChannel> nodes;
  std::vector<MorphChannel> morphs;
};

// Which way the file says is up, when it says; most formats leave it to convention.
enum class UpAxis { Unknown, X, Y, Z, MinusX, MinusY, MinusZ };

// A humanoid's bone, as VRM names them; the importer also recognises the usual rigs' names.
enum class HumanBone : std::int32_t {
  Hips, Spine, Chest, UpperChest, Neck, Head, LeftEye, RightEye, Jaw,
  LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
  RightShoulder, RightUpperArm, RightLowerArm, RightHand,
  LeftUpperLeg, LeftLowerLeg, LeftFoot, LeftToes,
  RightUpperLeg, RightLowerLeg, RightFoot, RightToes,
  Count
};

// The facial expressions scripted motions use, as VRM presets name them.
enum class Expression : std::int32_t {
  Blink, BlinkLeft, BlinkRight, Aa, Ih, Ou, Ee, Oh, Happy, Angry, Sad, Relaxed, Surprised,
  Count
};

struct MorphBinding {
  std::int32_t mesh = -1;   // index into SourceModel::meshes
  std::int32_t morph = -1;  // index into that mesh's morphs
  double weight = 1.0;      // the morph's weight with the expression fully on (0 to 1)
};

struct SourceExpression {
  Expression expression = Expression::Blink;
  std::vector<MorphBinding> morphs;
};

// What a VRM file adds to its glTF model: the humanoid map and the expressions.
struct HumanoidDescription {
  std::array<std::int32_t, static_cast<std::size_t>(HumanBone::Count)> bones;  // node, or -1
  std::vector<SourceExpression> expressions;
  HumanoidDescription() { bones.fill(-1); }
};

struct SourceModel {
  std::string format;  // "glTF", "VRM 0.x", "VRM 1.0", "FBX", "COLLADA", "X", ...
  std::string title;   // the model's own name where the file gives one (a VRM's title), UTF-8
  std::vector<SourceNode> nodes;
  std::vector<SourceMesh> meshes;
  std::vector<SourceMaterial> materials;
  std::vector<SourceImage> images;
  std::vector<SourceClip> clips;
  UpAxis upAxis = UpAxis::Unknown;
  bool facesMinusZ = false;  // VRM 0.x models face -z, every other convention +z
  HumanoidDescription humanoid;  // filled from a VRM file's map; empty otherwise
  std::vector<std::string> dropped;  // what the reader left out, and why, for the report
};
