/*
 * Gives each position in a range its bone influences. WeightByBoneDistance measures the rest point
 * against every bone segment and turns each distance's excess over the nearest into a Gaussian
 * weight. It then keeps the strongest few and rescales them to sum to 1. WeightToJoint ties a
 * range to one joint at full weight, and ranges run from first up to but not including last.
 */
#include "tools/make_character/bone_weights.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "scene/scene_records.h"

namespace {

// t is the projection onto the bone, clamped to 0..1. For a bone from (0,0,0) to (0,10,0) and the
// point (3,15,0), t is 1.5, clamped to 1, and the distance is about 5.83; a zero-length bone
// measures from its start.
double DistanceToBone(const Vec3& point, const Bone& bone) {
  const Vec3 along = bone.end - bone.start;
  const double lengthSquared = Dot(along, along);
  const double t =
      lengthSquared > 0.0 ? std::clamp(Dot(point - bone.start, along) / lengthSquared, 0.0, 1.0)
                          : 0.0;
  return Length(point - (bone.start + along * t));
}

}  // namespace

void WeightByBoneDistance(MESH& mesh, VertexRange range, std::span<const Bone> bones,
                          double blendDistance) {
  std::vector<double> distances(bones.size());
  for (std::int32_t index = range.first; index < range.last; ++index) {
    VERTEX& position = mesh.positions[static_cast<std::size_t>(index)];
    const Vec3 point{position.rest.x, position.rest.y, position.rest.z};
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t b = 0; b < bones.size(); ++b) {
      distances[b] = DistanceToBone(point, bones[b]);
      nearest = std::min(nearest, distances[b]);
    }
    std::vector<Influence> influences;
    for (std::size_t b = 0; b < bones.size(); ++b) {
      // With blendDistance 2 and distances 1 and 3, the excesses are 0 and 1 and the weights 1 and
      // 0.37, which scale to about 0.73 and 0.27.
      const double excess = (distances[b] - nearest) / blendDistance;
      influences.push_back({bones[b].joint, std::exp(-excess * excess)});
    }
    // Strongest first; equal weights keep the bones' order, so the result never depends on the
    // sort's whims.
    std::stable_sort(influences.begin(), influences.end(),
                     [](const Influence& a, const Influence& b) { return a.weight > b.weight; });
    if (influences.size() > kMaxInfluences) influences.resize(kMaxInfluences);
    // Weights too small to see are dropped rather than written.
    std::erase_if(influences, [](const Influence& influence) { return influence.weight < 0.01; });
    double sum = 0.0;
    for (const Influence& influence : influences) sum += influence.weight;
    for (Influence& influence : influences) influence.weight /= sum;
    position.influences = std::move(influences);
  }
}

void WeightToJoint(MESH& mesh, VertexRange range, std::int32_t joint) {
  for (std::int32_t index = range.first; index < range.last; ++index) {
    mesh.positions[static_cast<std::size_t>(index)].influences = {{joint, 1.0}};
  }
}
