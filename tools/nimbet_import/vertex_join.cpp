/*
 * Welds vertices by keying a hash map on vertex indices; VertexHash and VertexEqual read the
 * mesh's attribute arrays and the per-vertex influences built by InfluencesOf.
 * JoinIdenticalVertices walks the triangle corners in order. It gives each distinct vertex a new
 * index on first sight and records its first original as the representative. Remap and RemapBones
 * then rebuild every attribute array and bone weight list from those representatives.
 */
#include "tools/nimbet_import/vertex_join.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Marks an original vertex that no corner has reached yet. Vertices that no triangle uses keep
// this mark, and RemapBones then drops their weights.
constexpr std::uint32_t kUnused = ~0u;

// Values compare by their bits: a NaN then equals itself, as a hash map needs.
bool Same(double a, double b) {
  // Comparing bits also tells +0.0 from -0.0, so vertices that differ only in that sign stay
  // apart.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(const Vec3& a, const Vec3& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

template <typename Value>
bool SameAt(const std::vector<Value>& values, std::uint32_t a, std::uint32_t b) {
  // An empty attribute list means the mesh lacks that attribute, so it never separates two
  // vertices.
  return values.empty() || Same(values[a], values[b]);
}

bool SameAt(const std::vector<std::array<float, 2>>& uvs, std::uint32_t a, std::uint32_t b) {
  return uvs.empty() || (Same(uvs[a][0], uvs[b][0]) && Same(uvs[a][1], uvs[b][1]));
}

// (bone, weight) per vertex, in the order of the mesh's bones.
using Influences = std::vector<std::vector<std::pair<std::uint32_t, float>>>;

Influences InfluencesOf(const SourceMesh& mesh) {
  Influences influences(mesh.positions.size());
  for (std::size_t bone = 0; bone < mesh.bones.size(); ++bone) {
    for (const BoneWeight& weight : mesh.bones[bone].weights) {
      // Each weight's vertex must be below positions.size(). The entries end up ordered by bone,
      // then by their order in that bone's list.
      influences[weight.vertex].emplace_back(static_cast<std::uint32_t>(bone), weight.weight);
    }
  }
  return influences;
}

// Everything the equality compares is hashed, so that a mesh whose vertices differ in one
// attribute only still spreads over the buckets.
struct VertexHash {
  const SourceMesh* mesh;
  const Influences* influences;

  std::size_t operator()(std::uint32_t vertex) const {
    std::size_t hash = 0;
    const auto add = [&hash](std::uint64_t value) {
      // A multiply-and-xor combine. The hash reads only fields that VertexEqual compares bit for
      // bit, so equal vertices always hash alike.
      hash = hash * 1000003u ^ std::hash<std::uint64_t>()(value);
    };
    const auto addVec3 = [&add](const std::vector<Vec3>& values, std::uint32_t index) {
      if (values.empty()) return;
      for (const double value : {values[index].x, values[index].y, values[index].z}) {
        add(std::bit_cast<std::uint64_t>(value));
      }
    };
    addVec3(mesh->positions, vertex);
    addVec3(mesh->normals, vertex);
    if (!mesh->uvs.empty()) {
      for (const float value : mesh->uvs[vertex]) add(std::bit_cast<std::uint32_t>(value));
    }
    for (const SourceMorphTarget& morph : mesh->morphs) addVec3(morph.positions, vertex);
    for (const auto& [bone, weight] : (*influences)[vertex]) {
      add(bone);
      add(std::bit_cast<std::uint32_t>(weight));
    }
    return hash;
  }
};

struct VertexEqual {
  const SourceMesh* mesh;
  const Influences* influences;
  bool operator()(std::uint32_t a, std::uint32_t b) const {
    if (!SameAt(mesh->positions, a, b) || !SameAt(mesh->normals, a, b) ||
        !SameAt(mesh->uvs, a, b)) {
      return false;
    }
    for (const SourceMorphTarget& morph : mesh->morphs) {
      if (!SameAt(morph.positions, a, b) || !SameAt(morph.normals, a, b)) return false;
    }
    const auto& first = (*influences)[a];
    const auto& second = (*influences)[b];
    // The influence lists must match entry by entry, in bone index and in weight bits.
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(), [](const auto& x, const auto& y) {
             return x.first == y.first && Same(x.second, y.second);
           });
  }
};

template <typename Value>
void Remap(std::vector<Value>& values, const std::vector<std::uint32_t>& representatives) {
  // A missing attribute stays empty. Otherwise joined vertex i takes the value of original vertex
  // representatives[i].
  if (values.empty()) return;
  std::vector<Value> joined;
  joined.reserve(representatives.size());
  for (const std::uint32_t vertex : representatives) joined.push_back(values[vertex]);
  values = std::move(joined);
}

// A joined vertex keeps the weights of the first vertex joined into it; the others had the same.
void RemapBones(std::vector<SourceBone>& bones, const std::vector<std::uint32_t>& newIndex,
                const std::vector<std::uint32_t>& representatives) {
  for (SourceBone& bone : bones) {
    std::vector<BoneWeight> kept;
    for (const BoneWeight& weight : bone.weights) {
      const std::uint32_t joined = newIndex[weight.vertex];
      // Say vertex 7 joined into new vertex 2, whose representative is 4. The bone's weight on 7
      // is skipped, and the weight on 4 is stored as vertex 2.
      if (joined != kUnused && representatives[joined] == weight.vertex) {
        kept.push_back({joined, weight.weight});
      }
    }
    bone.weights = std::move(kept);
  }
}

}  // namespace

void JoinIdenticalVertices(SourceMesh& mesh) {
  const Influences influences = InfluencesOf(mesh);
  // The hash and the equality read the mesh through pointers, so its attribute arrays must stay
  // untouched until the loop ends. The loop rewrites only the triangles, which neither of them
  // reads; remapping therefore comes after the loop.
  std::unordered_map<std::uint32_t, std::uint32_t, VertexHash, VertexEqual> joinedInto(
      mesh.positions.size(), VertexHash{&mesh, &influences}, VertexEqual{&mesh, &influences});
  std::vector<std::uint32_t> newIndex(mesh.positions.size(), kUnused);
  std::vector<std::uint32_t> representatives;  // per joined vertex, the first vertex joined into it
  for (auto& triangle : mesh.triangles) {
    for (std::uint32_t& corner : triangle) {
      if (newIndex[corner] == kUnused) {
        const auto next = static_cast<std::uint32_t>(representatives.size());
        // try_emplace either inserts the corner under `next` or finds an earlier equal vertex. For
        // example, if corners 5 and then 9 are alike, 5 gets index 0 and becomes its
        // representative, and 9 then gets index 0 with no new representative.
        const auto [entry, added] = joinedInto.try_emplace(corner, next);
        if (added) representatives.push_back(corner);
        newIndex[corner] = entry->second;
      }
      corner = newIndex[corner];
    }
  }
  Remap(mesh.positions, representatives);
  Remap(mesh.normals, representatives);
  Remap(mesh.uvs, representatives);
  for (SourceMorphTarget& morph : mesh.morphs) {
    Remap(morph.positions, representatives);
    Remap(morph.normals, representatives);
  }
  RemapBones(mesh.bones, newIndex, representatives);
}
