/*
 * Chooses, for each mesh, a reduced triangle list that suits the window's height. ChooseDetail
 * turns the height into a tolerance through SceneUnitsPerPixel. SimplifiedTriangles splits the
 * triangles into groups by motion, keeps the blended group whole, and simplifies every other group
 * on rest positions with its borders locked. Only drawnTriangles changes; the vertex arrays of
 * MeshGeometry stay as they were.
 */
#include "render/mesh_detail.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace {

// How far a simplified surface may stray from the full one: a quarter of a pixel moves no
// silhouette or shading edge by a whole pixel, even under 4× multisampling.
constexpr float kPixelTolerance = 0.25f;

// Blend targets that move a position by less than this (in scene units) leave it alone.
constexpr double kStill = 1e-9;

using Indices = std::vector<std::uint32_t>;

// The group of triangles that no simplification touches: those a blend target moves.
constexpr std::int32_t kBlendedGroup = std::numeric_limits<std::int32_t>::min();
// Also takes any triangle whose corners carry no positive weight.
constexpr std::int32_t kRigidGroup = -1;

// For each position of the mesh, whether any of its blend targets moves it.
std::vector<bool> BlendedPositions(std::span<const std::unique_ptr<MESH>> meshes,
                                   const MESH& mesh) {
  std::vector<bool> moved(mesh.positions.size(), false);
  for (const std::int32_t index : mesh.blendTargets) {
    // A target index outside the model's meshes is skipped.
    if (index < 0 || static_cast<std::size_t>(index) >= meshes.size()) continue;
    const std::vector<VERTEX>& target = meshes[static_cast<std::size_t>(index)]->positions;
    // Only positions present in both the mesh and the target are compared.
    const std::size_t shared = std::min(target.size(), mesh.positions.size());
    for (std::size_t p = 0; p < shared; ++p) {
      const Vector4& from = mesh.positions[p].rest;
      const Vector4& to = target[p].rest;
      // This is the sum of the axis differences: a move of (0, 2e-9, 0) counts as moved.
      const double distance = std::abs(to.x - from.x) + std::abs(to.y - from.y) +
                              std::abs(to.z - from.z);
      if (distance > kStill) moved[p] = true;
    }
  }
  return moved;
}

// The joint that moves the triangle's corners most, or kRigidGroup for a mesh without skin.
std::int32_t DominantJoint(const MESH& mesh, const std::array<std::size_t, 3>& corners) {
  // Weights are summed per joint over the three corners, so a joint shared by all three corners
  // adds up.
  std::map<std::int32_t, double> weights;
  for (const std::size_t position : corners) {
    for (const Influence& influence : mesh.positions[position].influences) {
      weights[influence.joint] += influence.weight;
    }
  }
  std::int32_t dominant = kRigidGroup;
  double heaviest = 0.0;
  for (const auto& [joint, weight] : weights) {
    // Strictly greater, and the map runs in ascending joint order, so a tie goes to the lowest
    // joint number.
    if (weight > heaviest) {
      heaviest = weight;
      dominant = joint;
    }
  }
  return dominant;
}

std::map<std::int32_t, Indices> GroupsByMotion(std::span<const std::unique_ptr<MESH>> meshes,
                                               const MESH& mesh, const MeshGeometry& geometry) {
  const std::vector<bool> blended = BlendedPositions(meshes, mesh);
  std::map<std::int32_t, Indices> groups;
  const Indices& triangles = geometry.triangles;
  // The `t + 2` test stops at a trailing incomplete triangle.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::array<std::size_t, 3> positions{};
    bool moved = false;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      // Triangle entries are vertex indices, and vertexPositions maps each one to its mesh
      // position.
      positions[corner] = static_cast<std::size_t>(geometry.vertexPositions[triangles[t + corner]]);
      moved = moved || blended[positions[corner]];
    }
    // One blended corner is enough to put the whole triangle in the blended group.
    Indices& group = groups[moved ? kBlendedGroup : DominantJoint(mesh, positions)];
    group.insert(group.end(), triangles.begin() + static_cast<std::ptrdiff_t>(t),
                 triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  return groups;
}

// The vertices at the mesh's rest, where the surface is judged whatever pose is drawn now.
std::vector<float> RestPositions(const MESH& mesh, const MeshGeometry& geometry) {
  std::vector<float> rest;
  rest.reserve(3 * geometry.VertexCount());
  for (const std::int32_t position : geometry.vertexPositions) {
    const Vector4& p = mesh.positions[static_cast<std::size_t>(position)].rest;
    rest.insert(rest.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                             static_cast<float>(p.z)});
  }
  return rest;
}

}  // namespace

std::vector<std::uint32_t> SimplifiedTriangles(std::span<const std::unique_ptr<MESH>> meshes,
                                               const MESH& mesh, const MeshGeometry& geometry,
                                               float tolerance) {
  const std::vector<float> rest = RestPositions(mesh, geometry);
  const std::size_t vertexCount = geometry.VertexCount();
  // meshopt_simplifyScale gives the mesh's extent, so that the tolerance in scene units can be
  // turned into the relative error meshopt_simplify takes.
  const float extent = meshopt_simplifyScale(rest.data(), vertexCount, 3 * sizeof(float));
  // Returns the full list when there is nothing to draw, the mesh has no extent, or the tolerance
  // is zero or NaN.
  if (geometry.triangles.empty() || !(extent > 0.0f) || !(tolerance > 0.0f)) {
    return geometry.triangles;
  }
  Indices drawn;
  drawn.reserve(geometry.triangles.size());
  // Groups run in ascending key order, so the blended group comes first.
  for (const auto& [group, triangles] : GroupsByMotion(meshes, mesh, geometry)) {
    if (group == kBlendedGroup) {
      drawn.insert(drawn.end(), triangles.begin(), triangles.end());
      continue;
    }
    // Sized to the input, as meshopt_simplify may write that many indices.
    Indices kept(triangles.size());
    // A target of 0 asks for as few indices as the error allows. Locked borders keep the edges
    // shared between groups identical. With tolerance 0.01 and extent 2, the relative error is
    // 0.005.
    kept.resize(meshopt_simplify(kept.data(), triangles.data(), triangles.size(), rest.data(),
                                 vertexCount, 3 * sizeof(float), 0, tolerance / extent,
                                 meshopt_SimplifyLockBorder, nullptr));
    drawn.insert(drawn.end(), kept.begin(), kept.end());
  }
  return drawn;
}

float SceneUnitsPerPixel(std::span<const std::unique_ptr<MESH>> meshes, int heightPixels) {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (const std::unique_ptr<MESH>& mesh : meshes) {
    // Bounding-box meshes play no part in the height.
    if (mesh->isBoundingBox) continue;
    for (const VERTEX& vertex : mesh->positions) {
      lowest = std::min(lowest, vertex.rest.y);
      highest = std::max(highest, vertex.rest.y);
    }
  }
  // A flat or empty scene, or a non-positive height, gives 0, and with it a zero tolerance that
  // keeps every triangle. For y from −1 to 1 at 400 pixels, the result is 0.005, which
  // ChooseDetail makes a tolerance of 0.00125.
  if (heightPixels <= 0 || !(highest > lowest)) return 0.0f;
  return static_cast<float>((highest - lowest) / heightPixels);
}

void ChooseDetail(std::span<const std::unique_ptr<MESH>> meshes,
                  std::vector<MeshGeometry>& geometry, int heightPixels) {
  const float tolerance = kPixelTolerance * SceneUnitsPerPixel(meshes, heightPixels);
  // Only meshes that have a geometry entry at the same index are set.
  const std::size_t count = std::min(meshes.size(), geometry.size());
  for (std::size_t index = 0; index < count; ++index) {
    geometry[index].drawnTriangles =
        SimplifiedTriangles(meshes, *meshes[index], geometry[index], tolerance);
  }
}
