/*
 * Checks a scene against the limits and returns the first problem found, or "". The node walk is
 * checked first, then each mesh's vertices and the total over placements, then the clip count and
 * all keys. Every sum uses 64 bits and stops as soon as it passes its limit.
 */
#include "tools/nimbet_import/scene_limits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <assimp/scene.h>

#include "tools/nimbet_import/scene_walk.h"

namespace {

std::string MoreThan(std::string_view what, std::uint64_t limit) {
  return "more " + std::string(what) + " than " + std::to_string(limit);
}

// How many nodes place each mesh: the conversion copies a mesh once per node that places it.
std::vector<std::uint64_t> Placements(const aiScene& scene, const NodeWalk& walk) {
  // Counts over the same node walk the conversion uses, skipping out-of-range mesh indices as
  // ConvertMeshes does.
  std::vector<std::uint64_t> placements(scene.mNumMeshes, 0);
  for (const WalkedNode& walked : walk.nodes) {
    for (unsigned i = 0; i < walked.node->mNumMeshes; ++i) {
      if (walked.node->mMeshes[i] < scene.mNumMeshes) ++placements[walked.node->mMeshes[i]];
    }
  }
  return placements;
}

std::string CheckVertices(const aiScene& scene, const NodeWalk& walk, const ModelLimits& limits) {
  const std::vector<std::uint64_t> placements = Placements(scene, walk);
  std::uint64_t total = 0;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    if (mesh.mNumVertices > limits.maxVerticesPerMesh) {
      return "mesh \"" + std::string(mesh.mName.C_Str()) + "\" has " +
             MoreThan("vertices", limits.maxVerticesPerMesh);
    }
    // Unplaced meshes are dropped, but post-processing still works on them.
    const std::uint64_t copies = std::max<std::uint64_t>(placements[m], 1);
    // Each morph target counts as a whole set of positions. For example, 1000 vertices with 3
    // targets count 4000.
    const std::uint64_t vertices = std::uint64_t{mesh.mNumVertices} * (1 + mesh.mNumAnimMeshes);
    // Dividing the remaining room instead of multiplying keeps copies × vertices from overflowing.
    // total never exceeds maxVertices, so the subtraction never wraps. For example, with a limit
    // of 10000, a total of 6000 and 4000 vertices, the room allows 1 copy: 2 copies fail and 1
    // passes.
    if (vertices != 0 && copies > (limits.maxVertices - total) / vertices) {
      return MoreThan("vertices (morph targets and repeated meshes included)", limits.maxVertices);
    }
    total += copies * vertices;
  }
  return "";
}

// Counts every position, rotation and scale key, plus every value of every morph key.
std::uint64_t KeysOf(const aiAnimation& animation) {
  std::uint64_t keys = 0;
  for (unsigned c = 0; c < animation.mNumChannels; ++c) {
    const aiNodeAnim& channel = *animation.mChannels[c];
    keys += std::uint64_t{channel.mNumPositionKeys} + channel.mNumRotationKeys +
            channel.mNumScalingKeys;
  }
  for (unsigned c = 0; c < animation.mNumMorphMeshChannels; ++c) {
    const aiMeshMorphAnim& channel = *animation.mMorphMeshChannels[c];
    for (unsigned k = 0; k < channel.mNumKeys; ++k) keys += channel.mKeys[k].mNumValuesAndWeights;
  }
  return keys;
}

std::string CheckClips(const aiScene& scene, const ModelLimits& limits) {
  // The animation count is checked before any keys are summed.
  if (scene.mNumAnimations > limits.maxClips) return MoreThan("animations", limits.maxClips);
  std::uint64_t keys = 0;
  for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
    keys += KeysOf(*scene.mAnimations[a]);
    // The running total is checked after each animation, so the loop stops at the first one that
    // passes the limit.
    if (keys > limits.maxKeys) return MoreThan("animation keys", limits.maxKeys);
  }
  return "";
}

}  // namespace

std::string CheckSceneLimits(const aiScene& scene, const ModelLimits& limits) {
  // A scene without a root node fails before any walk.
  if (scene.mRootNode == nullptr) return "no node tree";
  const NodeWalk walk = WalkNodes(*scene.mRootNode, limits);
  if (!walk.problem.empty()) return walk.problem;
  std::string problem = CheckVertices(scene, walk, limits);
  // Clips are checked only when the vertices pass.
  if (problem.empty()) problem = CheckClips(scene, limits);
  return problem;
}
