// Skin weights for a character's positions: each position is tied to the bones near it, the
// nearest most, so that limbs bend smoothly at their joints. Writes the positions' influences
// (at most four, summing to 1) into the mesh the caller owns.
#pragma once

#include <cstdint>
#include <span>

#include "tools/make_character/surface_builder.h"
#include "tools/make_character/vec3.h"

struct MESH;

// A bone: the segment a joint moves, from the joint to where its child sits (or to a chosen end
// for a joint without one), in the bind pose.
struct Bone {
  std::int32_t joint = 0;
  Vec3 start;
  Vec3 end;
};

// The most influences a position keeps; the scene format takes any number, the pose code four.
inline constexpr std::size_t kMaxInfluences = 4;

// Weights each position of the range by its distance to the bones: a bone as far as the nearest
// one gets weight 1, one blendDistance farther away about a third of that (a Gaussian fall-off),
// and the four strongest are kept, scaled to sum to 1.
void WeightByBoneDistance(MESH& mesh, VertexRange range, std::span<const Bone> bones,
                          double blendDistance);

// Ties every position of the range to one joint alone: rigid parts such as the head.
void WeightToJoint(MESH& mesh, VertexRange range, std::int32_t joint);
