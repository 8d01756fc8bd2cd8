// The body of the test humanoid, before it is written as a file: its joints in the rest pose and
// a tube around each bone, skinned to the bones near it. Metres, y up, standing on y = 0, facing
// +z with its left hand toward +x; 1.6 m from the soles to the top of the head.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/source_model.h"

struct HumanoidJoint {
  HumanBone bone = HumanBone::Hips;
  std::int32_t parent = -1;  // an earlier joint of the table, -1 for the hips
  Vec3 position;             // in the rest pose
  Vec3 tip;                  // where the bone's tube ends: its child joint, or the end of a limb
  double radius = 0.0;       // the tube's
};

inline constexpr std::size_t kHumanoidJointCount = 19;
// The skeleton, parents before children: hips, spine, chest, neck, head, the left then the right
// arm (shoulder, upper arm, lower arm, hand), the left then the right leg (upper, lower, foot).
const std::array<HumanoidJoint, kHumanoidJointCount>& HumanoidJoints();

struct JointInfluence {
  std::int32_t joint = 0;  // index into HumanoidJoints()
  float weight = 0.0f;
};

struct BodyMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::array<float, 2>> uvs;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
  std::vector<std::vector<JointInfluence>> influences;  // per vertex, strongest first, sum 1
  std::vector<std::vector<Vec3>> morphOffsets;  // per morph target, an offset per vertex
};

struct BodyShape {
  std::int32_t subdivisions = 1;   // 4 × this many sides around a tube, 2 × this many rings along
  std::size_t maxInfluences = 4;   // joints per vertex at most
};

// Every bone's tube but the head's.
BodyMesh MakeBodyMesh(const BodyShape& shape);
// The head's tube, with twice as many sides; `morphs` gives it the targets "blink" (the eyes'
// ring moves down), "aa" (the mouth's moves down) and "happy" (the cheeks move up and out).
BodyMesh MakeHeadMesh(const BodyShape& shape, bool morphs);

// Triangles of both meshes together.
std::int64_t HumanoidTriangles(std::int32_t subdivisions);
