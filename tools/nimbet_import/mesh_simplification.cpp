#include "tools/nimbet_import/mesh_simplification.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "tools/nimbet_import/source_model.h"

namespace {

// meshoptimizer stops when a collapse would move the surface further than this share of the
// mesh's size; the whole size lets the budget alone decide how far it goes.
constexpr float kAnyError = 1.0f;

// Morph targets that move a position by less than this (in the scene's units) leave it alone.
constexpr double kStill = 1e-9;

using Indices = std::vector<unsigned int>;

// The skin of a position in a form with no padding, so that equal skins are equal bytes.
struct PackedSkin {
  std::int32_t joints[kMaxInfluences];
  float weights[kMaxInfluences];
};

std::vector<PackedSkin> PackSkins(const ConvertedMesh& mesh) {
  std::vector<PackedSkin> packed(mesh.skins.size());
  for (std::size_t v = 0; v < mesh.skins.size(); ++v) {
    for (std::size_t i = 0; i < kMaxInfluences; ++i) {
      packed[v].joints[i] = mesh.skins[v][i].joint;
      packed[v].weights[i] = static_cast<float>(mesh.skins[v][i].weight);
    }
  }
  return packed;
}

template <typename Value>
meshopt_Stream StreamOf(const std::vector<Value>& values) {
  return {values.data(), sizeof(Value), sizeof(Value)};
}

// The triangles' corners with every position replaced by the first one equal to it in all the
// character keeps (place, normal, texture coordinate, skin, morph positions): a file may repeat
// positions, and the simplifier sees a surface only where triangles share them. Positions at one
// place that differ otherwise stay apart; meshoptimizer takes them for a seam (a texture's edge,
// a hard edge, a step in the skin) and keeps it.
Indices WeldedCorners(const ConvertedMesh& mesh) {
  const std::vector<PackedSkin> skins = PackSkins(mesh);
  std::vector<meshopt_Stream> streams{StreamOf(mesh.positions), StreamOf(mesh.normals),
                                      StreamOf(skins)};
  if (!mesh.uvs.empty()) streams.push_back(StreamOf(mesh.uvs));
  for (const ConvertedMorph& morph : mesh.morphs) streams.push_back(StreamOf(morph.positions));
  Indices corners;
  corners.reserve(3 * mesh.triangles.size());
  for (const Triangle& triangle : mesh.triangles)
    corners.insert(corners.end(), triangle.begin(), triangle.end());
  const std::size_t count = mesh.positions.size();
  Indices remap(count);
  meshopt_generateVertexRemapMulti(remap.data(), corners.data(), corners.size(), count,
                                   streams.data(), streams.size());
  Indices firstOfItsKind(count, UINT32_MAX);
  for (const unsigned int corner : corners) {
    unsigned int& first = firstOfItsKind[remap[corner]];
    first = std::min(first, corner);
  }
  for (unsigned int& corner : corners) corner = firstOfItsKind[remap[corner]];
  return corners;
}

// What moves a triangle: the joint that moves it most and the morph targets that move any of
// its corners. Positions are only merged within a group, whose border stays where it is, so
// that no merge makes one part follow the motion of another.
using GroupKey = std::pair<std::int32_t, std::vector<std::size_t>>;

std::map<GroupKey, Indices> GroupsByMotion(const ConvertedMesh& mesh, const Indices& corners) {
  std::vector<std::vector<bool>> moved(mesh.morphs.size());
  for (std::size_t m = 0; m < mesh.morphs.size(); ++m) {
    moved[m].resize(mesh.positions.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
      moved[m][v] = Length(mesh.morphs[m].positions[v] - mesh.positions[v]) > kStill;
    }
  }
  std::map<GroupKey, Indices> groups;
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const Triangle& triangle = mesh.triangles[t];
    GroupKey key{DominantJoint(mesh, triangle), {}};
    for (std::size_t m = 0; m < moved.size(); ++m) {
      if (moved[m][triangle[0]] || moved[m][triangle[1]] || moved[m][triangle[2]]) {
        key.second.push_back(m);
      }
    }
    Indices& group = groups[key];
    group.insert(group.end(), corners.begin() + static_cast<std::ptrdiff_t>(3 * t),
                 corners.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
  }
  return groups;
}

// The corners left when meshoptimizer aims at `targetTriangles`.
class Simplifier {
 public:
  explicit Simplifier(const ConvertedMesh& mesh) {
    positions_.reserve(3 * mesh.positions.size());
    for (const Vec3& p : mesh.positions) {
      positions_.insert(positions_.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                           static_cast<float>(p.z)});
    }
  }

  Indices Simplify(const Indices& corners, std::size_t targetTriangles,
                   unsigned int options) const {
    Indices result(corners.size());
    result.resize(meshopt_simplify(result.data(), corners.data(), corners.size(), positions_.data(),
                                   positions_.size() / 3, 3 * sizeof(float), 3 * targetTriangles,
                                   kAnyError, options, nullptr));
    return result;
  }

  // Clusters positions regardless of the surface: it reaches any budget, but may join the two
  // sides of a texture seam.
  Indices Sloppy(const Indices& corners, std::size_t targetTriangles) const {
    Indices result(corners.size());
    result.resize(meshopt_simplifySloppy(
        result.data(), corners.data(), corners.size(), positions_.data(), positions_.size() / 3,
        3 * sizeof(float), 3 * targetTriangles, kAnyError, nullptr));
    return result;
  }

 private:
  std::vector<float> positions_;
};

std::size_t Triangles(const Indices& corners) { return corners.size() / 3; }

struct Simplified {
  Indices corners;
  bool acrossSeams = false;  // clustered, regardless of the seams
};

// First each group alone with its border locked; where that leaves the mesh above its share,
// the whole mesh freely; and where its shape allows no more, by clustering.
Simplified SimplifiedCorners(const ConvertedMesh& mesh, std::size_t target) {
  const Indices welded = WeldedCorners(mesh);
  const Simplifier simplifier(mesh);
  Simplified simplified;
  Indices& corners = simplified.corners;
  const double share = static_cast<double>(target) / static_cast<double>(mesh.triangles.size());
  for (const auto& [key, group] : GroupsByMotion(mesh, welded)) {
    const auto groupTarget =
        static_cast<std::size_t>(std::floor(share * static_cast<double>(Triangles(group))));
    const Indices kept = simplifier.Simplify(group, groupTarget, meshopt_SimplifyLockBorder);
    corners.insert(corners.end(), kept.begin(), kept.end());
  }
  if (Triangles(corners) > target) corners = simplifier.Simplify(corners, target, 0);
  if (Triangles(corners) > target) {
    Indices clustered = simplifier.Sloppy(corners, target);
    if (clustered.empty()) return simplified;
    corners = std::move(clustered);
    simplified.acrossSeams = true;
  }
  return simplified;
}

}  // namespace

void SimplifyMeshes(std::vector<ConvertedMesh>& meshes, const SourceModel& source,
                    std::int64_t maxTriangles, ImportReport& report) {
  const std::int64_t total = TriangleCount(meshes);
  if (total <= maxTriangles) return;
  const double share =
      static_cast<double>(std::max<std::int64_t>(maxTriangles, 1)) / static_cast<double>(total);
  std::int32_t acrossSeams = 0;
  std::string firstAcrossSeams;
  for (ConvertedMesh& mesh : meshes) {
    const std::size_t target = std::max<std::size_t>(
        1, static_cast<std::size_t>(share * static_cast<double>(mesh.triangles.size())));
    const Simplified simplified = SimplifiedCorners(mesh, target);
    if (simplified.acrossSeams && acrossSeams++ == 0) {
      firstAcrossSeams = source.meshes[static_cast<std::size_t>(mesh.source)].name;
    }
    mesh.triangles.clear();
    const Indices& corners = simplified.corners;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
      mesh.triangles.push_back({corners[i], corners[i + 1], corners[i + 2]});
    }
    RemoveUnusedVertices(mesh);
  }
  if (acrossSeams > 0) {
    report.dropped.push_back(std::to_string(acrossSeams) + " meshes (the first: \"" +
                             firstAcrossSeams +
                             "\") had no way down to their share of the triangles that keeps "
                             "their seams (texture edges, hard edges); they were simplified "
                             "across them");
  }
}
