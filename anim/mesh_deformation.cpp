/*
 * Deforms every mesh for one frame. DeformMeshes passes each mesh, with the whole mesh list, to
 * DeformMesh. DeformMesh first runs BlendPositions when the mesh has blend targets, then passes
 * each influenced vertex through Skin, and last copies `current` into renderPositions. Skin reads
 * each joint's skinMatrix as it stands, so the joints are evaluated for the frame before this
 * runs. Blending reads only the targets' `rest`, never their `current`, so the order of meshes in
 * the list does not change the result, even though target meshes are deformed too.
 */
#include "anim/mesh_deformation.h"

#include <algorithm>

#include "maths/curve.h"
#include "maths/matrix.h"
#include "scene/scene_records.h"

namespace {

// The frame the reader took each mesh's translation at when it made the geometry relative to it.
constexpr std::int32_t kMeshOriginFrame = 1;

// Null for a negative or past-the-end index, so Skin drops that influence and its weight with it.
const Matrix4* SkinMatrixOf(std::span<const std::unique_ptr<JOINT>> joints, std::int32_t joint) {
  if (joint < 0 || static_cast<std::size_t>(joint) >= joints.size()) return nullptr;
  return &joints[static_cast<std::size_t>(joint)]->skinMatrix;
}

// current = rest + Σ w · (target rest − rest), accumulated one target at a time so that each
// weight curve is read once per frame rather than once per vertex.
void BlendPositions(MESH& mesh, std::span<const std::unique_ptr<MESH>> meshes, std::int32_t frame) {
  // Restarting from rest every frame keeps the offsets from piling up over frames; a mesh whose
  // targets are all skipped ends at rest.
  for (VERTEX& vertex : mesh.positions) vertex.current = vertex.rest;
  // Surplus entries in the longer of the two lists are ignored.
  const std::size_t targetCount = std::min(mesh.blendTargets.size(), mesh.blendWeights.size());
  for (std::size_t k = 0; k < targetCount; ++k) {
    const std::int32_t index = mesh.blendTargets[k];
    if (index < 0 || static_cast<std::size_t>(index) >= meshes.size()) continue;
    if (!mesh.blendWeights[k]) continue;
    const double weight = EvaluateCurve(*mesh.blendWeights[k], frame);
    const std::vector<VERTEX>& target = meshes[static_cast<std::size_t>(index)]->positions;
    // Positions past the target's count get nothing from this target. Example: rest.x 2, goal.x 4,
    // weight 0.5 gives current.x 2 + 0.5·2 = 3.
    const std::size_t shared = std::min(mesh.positions.size(), target.size());
    for (std::size_t j = 0; j < shared; ++j) {
      Vector4& current = mesh.positions[j].current;
      const Vector4& rest = mesh.positions[j].rest;
      const Vector4& goal = target[j].rest;
      current.x += weight * (goal.x - rest.x);
      current.y += weight * (goal.y - rest.y);
      current.z += weight * (goal.z - rest.z);
      current.w += weight * (goal.w - rest.w);
    }
  }
}

// Weighted sum of skinMatrix·point over the influences, with no normalising. Weights summing to
// 0.5 with a single matrix halve the point, w included. One influence of weight 1 gives exactly
// that joint's matrix times the point.
Vector4 Skin(const Vector4& point, const std::vector<Influence>& influences,
             std::span<const std::unique_ptr<JOINT>> joints) {
  Vector4 sum;
  for (const Influence& influence : influences) {
    const Matrix4* m = SkinMatrixOf(joints, influence.joint);
    if (!m) continue;
    const Matrix4& s = *m;
    const double w = influence.weight;
    sum.x += w * (s(0, 0) * point.x + s(0, 1) * point.y + s(0, 2) * point.z + s(0, 3) * point.w);
    sum.y += w * (s(1, 0) * point.x + s(1, 1) * point.y + s(1, 2) * point.z + s(1, 3) * point.w);
    sum.z += w * (s(2, 0) * point.x + s(2, 1) * point.y + s(2, 2) * point.z + s(2, 3) * point.w);
    sum.w += w * (s(3, 0) * point.x + s(3, 1) * point.y + s(3, 2) * point.z + s(3, 3) * point.w);
  }
  return sum;
}

// Writes the four components at 4·index; the caller keeps index below renderPositions.size() / 4.
void Store(std::vector<double>& array, std::size_t index, const Vector4& v) {
  double* out = array.data() + 4 * index;
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
  out[3] = v.w;
}

double CurveOr(const std::unique_ptr<ANIM>& curve, std::int32_t frame, double absent) {
  return curve ? EvaluateCurve(*curve, frame) : absent;
}

void DeformMesh(MESH& mesh, std::span<const std::unique_ptr<MESH>> meshes,
                std::span<const std::unique_ptr<JOINT>> joints, std::int32_t frame) {
  const bool blended = !mesh.blendTargets.empty();
  if (blended) BlendPositions(mesh, meshes, frame);
  // Read at kMeshOriginFrame, not at `frame`. Its w of 0 leaves rest.w unchanged when the origin
  // is added.
  const Vector4 origin{CurveOr(mesh.translateX, kMeshOriginFrame, 0.0),
                      CurveOr(mesh.translateY, kMeshOriginFrame, 0.0),
                      CurveOr(mesh.translateZ, kMeshOriginFrame, 0.0), 0.0};

  // The render arrays were sized after loading; a mesh whose geometry grew since is drawn from
  // its records alone rather than having its arrays reallocated per frame.
  const std::size_t positionsToStore =
      std::min(mesh.positions.size(), mesh.renderPositions.size() / 4);
  // Every record is updated, even past positionsToStore; only the copy into the render array is
  // cut short.
  for (std::size_t j = 0; j < mesh.positions.size(); ++j) {
    VERTEX& vertex = mesh.positions[j];
    if (!vertex.influences.empty()) {
      // A blended value is skinned as it is, without the origin. An unblended rest value gets the
      // origin added first.
      const Vector4 input = blended ? vertex.current
                                    : Vector4{vertex.rest.x + origin.x, vertex.rest.y + origin.y,
                                              vertex.rest.z + origin.z, vertex.rest.w};
      vertex.current = Skin(input, vertex.influences, joints);
    }
    if (j < positionsToStore) Store(mesh.renderPositions, j, vertex.current);
  }
}

}  // namespace

// Each mesh gets the full list so that blend target indices resolve against it.
void DeformMeshes(std::span<const std::unique_ptr<MESH>> meshes,
                  std::span<const std::unique_ptr<JOINT>> joints, std::int32_t frame) {
  for (const std::unique_ptr<MESH>& mesh : meshes) DeformMesh(*mesh, meshes, joints, frame);
}
