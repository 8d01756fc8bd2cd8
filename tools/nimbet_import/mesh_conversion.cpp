/*
 * Turns each source mesh into a ConvertedMesh placed by its node's world matrix at rest. That
 * covers triangles whose corners exist, positions, given or smoothed normals, flipped texture
 * coordinates, skins of at most four joints and whole morph position sets. ConvertMeshes walks the
 * meshes in file order and stops at the first mesh whose placement or positions are not finite,
 * returning that error alongside the meshes done so far. Lesser problems are skipped and described
 * in report.dropped. Each mesh ends with RemoveUnusedVertices, so every per-position array shares
 * one compacted index; MoveIntoScene is a separate, later step.
 */
#include "tools/nimbet_import/mesh_conversion.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tools/nimbet_import/finite_values.h"
#include "tools/nimbet_import/rig_joints.h"
#include "tools/nimbet_import/rig_space.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// Every report line about a mesh starts with this, the name quoted so an empty or spaced name
// still reads clearly.
std::string Named(const SourceMesh& mesh) { return "mesh \"" + mesh.name + "\""; }

// [SECTION] Geometry

double Determinant(const Matrix4x4& m) {
  // The triple product of three stride-4 vectors gives the determinant of the 3×3 linear part
  // whichever way the matrix is stored, since a matrix and its transpose share it. A negative
  // value means the placement mirrors.
  return Dot({m[0], m[4], m[8]}, Cross({m[1], m[5], m[9]}, {m[2], m[6], m[10]}));
}

// A direction of unit length; up for one that has no direction (zero, or beyond a double).
Vec3 UnitOrUp(const Vec3& direction) {
  const Vec3 unit = Normalised(direction);
  // A result that is not finite or is shorter than 0.5 falls back to up, so a degenerate direction
  // never reaches the scene as NaN or zero.
  return IsFinite(unit) && Length(unit) > 0.5 ? unit : Vec3{0, 1, 0};
}

// Normals turn with the inverse transpose of the placement, which keeps them at right angles to
// the surface when the placement stretches it.
Vec3 PlaceNormal(const Matrix4x4& inverse, const Vec3& n) {
  // The inverse is read transposed in place (entries 0, 4, 8 feed x) instead of building the
  // transpose. Its translation entries are never read, since a normal is a direction.
  return UnitOrUp({inverse[0] * n.x + inverse[4] * n.y + inverse[8] * n.z,
                   inverse[1] * n.x + inverse[5] * n.y + inverse[9] * n.z,
                   inverse[2] * n.x + inverse[6] * n.y + inverse[10] * n.z});
}

// Each position's normal as the area-weighted mean of its triangles' normals, for a mesh whose
// file gives none.
std::vector<Vec3> SmoothNormals(const std::vector<Vec3>& positions,
                                const std::vector<Triangle>& triangles) {
  std::vector<Vec3> normals(positions.size());
  for (const Triangle& t : triangles) {
    // The cross product's length is twice the triangle's area, so adding it unnormalised weights
    // larger triangles more. Its direction follows the winding, which UsableTriangles has already
    // fixed for a mirroring placement.
    const Vec3 area = Cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
    for (const std::uint32_t corner : t) normals[corner] += area;
  }
  // A position no triangle touches, or whose faces cancel out, gets up.
  for (Vec3& normal : normals) normal = UnitOrUp(normal);
  return normals;
}

// Triangles whose corners all exist, wound so that they still face outward when the placement
// mirrors the mesh.
std::vector<Triangle> UsableTriangles(const SourceMesh& mesh, bool mirrored, ImportReport& report) {
  std::vector<Triangle> triangles;
  triangles.reserve(mesh.triangles.size());
  for (const Triangle& t : mesh.triangles) {
    // One corner index past the positions drops the whole triangle.
    if (std::any_of(t.begin(), t.end(),
                    [&](std::uint32_t i) { return i >= mesh.positions.size(); })) {
      continue;
    }
    // Swapping the last two corners reverses the winding, so under a negative-determinant
    // placement the front faces still point outward.
    triangles.push_back(mirrored ? Triangle{t[0], t[2], t[1]} : t);
  }
  // The difference is the number left out: for example, 100 triangles with 3 bad ones keep 97 and
  // report 3.
  if (const std::size_t lost = mesh.triangles.size() - triangles.size(); lost > 0) {
    report.dropped.push_back(Named(mesh) + ": " + std::to_string(lost) +
                             " triangles name positions the mesh does not have");
  }
  return triangles;
}

template <typename Value>
bool AllFinite(const std::vector<Value>& values) {
  return std::all_of(values.begin(), values.end(), [](const Value& v) { return IsFinite(v); });
}

void PlaceNormals(const SourceMesh& mesh, const Matrix4x4& world, ConvertedMesh& converted,
                  ImportReport& report) {
  // Given normals are used only when there is exactly one per position and all are finite;
  // otherwise they are all rebuilt, never mixed.
  if (mesh.normals.size() == mesh.positions.size() && AllFinite(mesh.normals)) {
    const Matrix4x4 inverse = InverseAffine(world);
    converted.normals.reserve(mesh.normals.size());
    for (const Vec3& normal : mesh.normals)
      converted.normals.push_back(PlaceNormal(inverse, normal));
    return;
  }
  // A mesh with no normals at all is smoothed without a report line; only a mismatched or
  // non-finite set is reported.
  if (!mesh.normals.empty()) {
    report.dropped.push_back(Named(mesh) +
                             ": its normals are not one finite normal per position; they are "
                             "worked out from its triangles instead");
  }
  // This relies on converted.positions and converted.triangles already being placed and wound,
  // which ConvertMesh does before calling here.
  converted.normals = SmoothNormals(converted.positions, converted.triangles);
}

// The scene counts texture rows from the bottom of the image, the model from the top.
void FlipTextureCoordinates(const SourceMesh& mesh, ConvertedMesh& converted,
                            ImportReport& report) {
  if (mesh.uvs.size() == mesh.positions.size() && AllFinite(mesh.uvs)) {
    converted.uvs.reserve(mesh.uvs.size());
    // v becomes 1 − v, so 0.25 from the top is 0.75 from the bottom. Coordinates that don't fit
    // leave converted.uvs empty.
    for (const auto& uv : mesh.uvs) converted.uvs.push_back({uv[0], 1.0 - double{uv[1]}});
  } else if (!mesh.uvs.empty()) {
    report.dropped.push_back(Named(mesh) +
                             ": its texture coordinates are not one finite pair per position; it "
                             "is drawn untextured");
  }
}

void PlaceMorphs(const SourceMesh& mesh, const Matrix4x4& world, ConvertedMesh& converted,
                 ImportReport& report) {
  for (std::size_t index = 0; index < mesh.morphs.size(); ++index) {
    const SourceMorphTarget& morph = mesh.morphs[index];
    // A morph must match the mesh's positions one to one, because RemoveUnusedVertices compacts it
    // with the same index map.
    if (morph.positions.size() != mesh.positions.size() || !AllFinite(morph.positions)) {
      report.dropped.push_back(Named(mesh) + ": morph target \"" + morph.name +
                               "\" is not one finite position per position of the mesh");
      continue;
    }
    ConvertedMorph& placed = converted.morphs.emplace_back();
    // The original index is kept because skipped morphs make converted.morphs shorter than
    // mesh.morphs.
    placed.source = static_cast<std::int32_t>(index);
    placed.positions.reserve(morph.positions.size());
    // Morph targets are whole positions, not offsets, so they go through the same world matrix as
    // the mesh.
    for (const Vec3& p : morph.positions) placed.positions.push_back(TransformPoint(world, p));
  }
}

// [SECTION] Skin

struct JointWeight {
  std::uint32_t vertex = 0;
  std::int32_t joint = 0;
  double weight = 0.0;
};

// Every usable weight of the mesh's bones, one entry per vertex and joint (a joint named by two
// bones adds up), ordered by vertex, strongest first.
std::vector<JointWeight> CollectWeights(const SourceModel& source, const SourceMesh& mesh,
                                        const Rig& rig, ImportReport& report) {
  std::vector<JointWeight> weights;
  std::size_t unusable = 0;
  for (const SourceBone& bone : mesh.bones) {
    // A bone whose node is outside source.nodes makes every one of its weights unusable, each
    // counted.
    const bool isJoint =
        bone.node >= 0 && static_cast<std::size_t>(bone.node) < source.nodes.size();
    for (const BoneWeight& w : bone.weights) {
      // Negative or non-finite weights are counted as unusable; zero weights are skipped without a
      // report.
      if (!isJoint || w.vertex >= mesh.positions.size() || !std::isfinite(w.weight) ||
          w.weight < 0) {
        ++unusable;
      } else if (w.weight > 0) {
        weights.push_back(
            {w.vertex, rig.jointOfNode[static_cast<std::size_t>(bone.node)], w.weight});
      }
    }
  }
  if (unusable > 0) {
    report.dropped.push_back(Named(mesh) + ": " + std::to_string(unusable) +
                             " skin weights name no node, no position or no usable weight");
  }
  // The first sort, by vertex and then joint, puts the entries of one vertex and joint side by
  // side for merging. For example, two bones on joint 5 of vertex 7 with 0.3 and 0.2 become one
  // entry of 0.5.
  std::sort(weights.begin(), weights.end(), [](const JointWeight& a, const JointWeight& b) {
    return a.vertex != b.vertex ? a.vertex < b.vertex : a.joint < b.joint;
  });
  std::vector<JointWeight> merged;
  for (const JointWeight& w : weights) {
    if (!merged.empty() && merged.back().vertex == w.vertex && merged.back().joint == w.joint) {
      merged.back().weight += w.weight;
    } else {
      merged.push_back(w);
    }
  }
  // The second sort orders each vertex's entries by descending weight. It is stable, so equal
  // weights keep their joint order and the result is repeatable.
  std::stable_sort(merged.begin(), merged.end(), [](const JointWeight& a, const JointWeight& b) {
    return a.vertex != b.vertex ? a.vertex < b.vertex : a.weight > b.weight;
  });
  return merged;
}

// The four strongest joints of each position, scaled to sum to 1; a position no bone weights
// (and every position of a mesh without bones) goes with the joint that carries the mesh.
std::vector<VertexSkin> SkinOf(const SourceModel& source, const SourceMesh& mesh, const Rig& rig,
                               ImportReport& report) {
  VertexSkin carried{};
  // A vertex with no usable weight keeps full weight on the joint carrying the mesh's node; the
  // other slots stay zero.
  carried[0] = {JointCarrying(source, rig, mesh.node), 1.0};
  std::vector<VertexSkin> skins(mesh.positions.size(), carried);
  const std::vector<JointWeight> weights = CollectWeights(source, mesh, rig, report);
  std::size_t trimmed = 0;
  // Each pass covers one vertex's run of entries, from first up to end, already strongest first.
  for (std::size_t first = 0; first < weights.size();) {
    std::size_t end = first;
    while (end < weights.size() && weights[end].vertex == weights[first].vertex) ++end;
    if (end - first > kMaxInfluences) ++trimmed;
    // Only the strongest kMaxInfluences are kept and rescaled. For example, weights 0.4, 0.3, 0.2,
    // 0.05 and 0.05 keep the first four, which sum to 0.95, giving 0.421, 0.316, 0.211 and 0.053.
    // The sum is positive because only positive weights are collected.
    const std::size_t kept = std::min(end - first, kMaxInfluences);
    double sum = 0.0;
    for (std::size_t i = 0; i < kept; ++i) sum += weights[first + i].weight;
    VertexSkin skin{};
    for (std::size_t i = 0; i < kept; ++i) {
      skin[i] = {weights[first + i].joint, weights[first + i].weight / sum};
    }
    // A weighted vertex replaces its default skin entirely.
    skins[weights[first].vertex] = skin;
    first = end;
  }
  if (trimmed > 0) {
    report.dropped.push_back(Named(mesh) + ": " + std::to_string(trimmed) +
                             " positions are moved by more than 4 joints; the weakest were left "
                             "out and the rest scaled to sum to 1");
  }
  return skins;
}

// [SECTION] One mesh

struct Converted {
  std::optional<ConvertedMesh> mesh;
  // Holds text only when the conversion must stop for the whole import.
  std::string error;
};

Converted ConvertMesh(const SourceModel& source, std::int32_t index,
                      std::span<const Matrix4x4> nodeWorlds, const Rig& rig, ImportReport& report) {
  const SourceMesh& mesh = source.meshes[static_cast<std::size_t>(index)];
  // A mesh with no node, or a node out of range, is placed by the identity.
  const bool placed = mesh.node >= 0 && static_cast<std::size_t>(mesh.node) < nodeWorlds.size();
  const Matrix4x4& world =
      placed ? nodeWorlds[static_cast<std::size_t>(mesh.node)] : kIdentityMatrix;
  // These two checks are fatal, unlike the attribute problems below, which are only reported.
  if (!IsFinite(world))
    return {{}, "the placement of " + Named(mesh) + " holds a number that is not finite"};
  if (!AllFinite(mesh.positions))
    return {{}, Named(mesh) + " has a position that is not a finite number"};

  ConvertedMesh converted;
  converted.source = index;
  // The winding is chosen from the sign of the placement's determinant before any position is
  // placed.
  converted.triangles = UsableTriangles(mesh, Determinant(world) < 0.0, report);
  converted.positions.reserve(mesh.positions.size());
  for (const Vec3& p : mesh.positions) converted.positions.push_back(TransformPoint(world, p));
  PlaceNormals(mesh, world, converted, report);
  FlipTextureCoordinates(mesh, converted, report);
  converted.skins = SkinOf(source, mesh, rig, report);
  PlaceMorphs(mesh, world, converted, report);
  // Compaction comes last, after every per-position array exists, so they all share one index.
  RemoveUnusedVertices(converted);
  return {std::move(converted), {}};
}

template <typename Value>
void KeepUsed(std::vector<Value>& values, const std::vector<std::uint32_t>& newIndex,
              std::uint32_t kept) {
  // An empty array, such as uvs that were left out, stays empty rather than growing to kept
  // entries.
  if (values.empty()) return;
  std::vector<Value> compact(kept);
  for (std::size_t old = 0; old < newIndex.size(); ++old) {
    // UINT32_MAX marks a position no triangle uses.
    if (newIndex[old] != UINT32_MAX) compact[newIndex[old]] = std::move(values[old]);
  }
  values = std::move(compact);
}

}  // namespace

MeshConversion ConvertMeshes(const SourceModel& source, std::span<const Matrix4x4> nodeWorlds,
                             const Rig& rig, ImportReport& report) {
  MeshConversion conversion;
  for (std::int32_t index = 0; static_cast<std::size_t>(index) < source.meshes.size(); ++index) {
    const SourceMesh& mesh = source.meshes[static_cast<std::size_t>(index)];
    // A mesh without triangles is reported and skipped without reaching ConvertMesh.
    if (mesh.triangles.empty()) {
      report.dropped.push_back(Named(mesh) + ": it has no triangles to draw");
      continue;
    }
    Converted converted = ConvertMesh(source, index, nodeWorlds, rig, report);
    // The first fatal error ends the loop, and meshes already converted stay in conversion.meshes.
    if (!converted.error.empty()) {
      conversion.error = std::move(converted.error);
      return conversion;
    }
    // A mesh that lost every triangle to bad corners is left out here without a further line;
    // UsableTriangles already reported it.
    if (!converted.mesh->triangles.empty()) conversion.meshes.push_back(std::move(*converted.mesh));
  }
  return conversion;
}

void MoveIntoScene(const Rig& rig, ConvertedMesh& mesh) {
  // Positions and morph positions go through ScenePoint and normals through SceneDirection.
  // Texture coordinates and skins don't depend on space.
  for (Vec3& p : mesh.positions) p = ScenePoint(rig, p);
  for (Vec3& n : mesh.normals) n = SceneDirection(rig, n);
  for (ConvertedMorph& morph : mesh.morphs) {
    for (Vec3& p : morph.positions) p = ScenePoint(rig, p);
  }
}

void RemoveUnusedVertices(ConvertedMesh& mesh) {
  std::vector<std::uint32_t> newIndex(mesh.positions.size(), UINT32_MAX);
  std::uint32_t kept = 0;
  for (Triangle& triangle : mesh.triangles) {
    for (std::uint32_t& corner : triangle) {
      // New indices follow first use over the triangles, and each corner is rewritten in the same
      // pass. For example, {5,2,9} and {2,9,7} become {0,1,2} and {1,2,3}, keeping 4 positions.
      if (newIndex[corner] == UINT32_MAX) newIndex[corner] = kept++;
      corner = newIndex[corner];
    }
  }
  KeepUsed(mesh.positions, newIndex, kept);
  KeepUsed(mesh.normals, newIndex, kept);
  KeepUsed(mesh.uvs, newIndex, kept);
  KeepUsed(mesh.skins, newIndex, kept);
  for (ConvertedMorph& morph : mesh.morphs) KeepUsed(morph.positions, newIndex, kept);
}

std::vector<Influence> InfluencesOf(const VertexSkin& skin) {
  std::vector<Influence> influences;
  for (const Influence& influence : skin) {
    // This relies on VertexSkin's zero-weight tail after the last used influence.
    if (influence.weight > 0.0) influences.push_back(influence);
  }
  return influences;
}

std::int32_t DominantJoint(const ConvertedMesh& mesh, const Triangle& triangle) {
  // There is room for every influence of three corners, the most distinct joints one triangle can
  // have.
  std::array<Influence, 3 * kMaxInfluences> sums{};
  std::size_t count = 0;
  for (const std::uint32_t corner : triangle) {
    for (const Influence& influence : mesh.skins[corner]) {
      // Influences run strongest first, so the first zero weight ends a corner's list.
      if (influence.weight <= 0.0) break;
      const auto end = sums.begin() + static_cast<std::ptrdiff_t>(count);
      const auto found = std::find_if(
          sums.begin(), end, [&](const Influence& sum) { return sum.joint == influence.joint; });
      if (found == end) {
        *found = {influence.joint, 0.0};
        ++count;
      }
      found->weight += influence.weight;
    }
  }
  // A triangle with no weighted corner answers joint 0.
  if (count == 0) return 0;
  const auto strongest =
      std::min_element(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(count),
                       [](const Influence& a, const Influence& b) {
                         // min_element with a greater-than comparison finds the largest sum, and
                         // ties go to the lower joint. For example, joint 3 at 1.2 and joint 1 at
                         // 1.2 give 1.
                         return a.weight != b.weight ? a.weight > b.weight : a.joint < b.joint;
                       });
  return strongest->joint;
}

std::int64_t TriangleCount(std::span<const ConvertedMesh> meshes) {
  std::int64_t count = 0;
  for (const ConvertedMesh& mesh : meshes)
    count += static_cast<std::int64_t>(mesh.triangles.size());
  return count;
}
