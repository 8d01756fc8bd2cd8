/*
 * Decides whether a glTF 2.0 document may be handed to assimp. PrecheckGltf checks the version,
 * gathers the top-level arrays into a GltfArrays, and runs each part in a fixed order, stopping at
 * the first part that reports a problem. The node-tree part, kept here, first caps the node count.
 * It then finds one parent per node from the children lists and uses those parents both to walk
 * the tree from its roots and to check the scenes' roots. Every step returns a short problem or
 * "", and later steps index into the arrays without rechecking what earlier steps confirmed.
 */
#include "tools/nimbet_import/gltf_precheck.h"

#include <array>
#include <utility>
#include <vector>

#include "tools/nimbet_import/gltf_document.h"
#include "tools/nimbet_import/gltf_precheck_parts.h"

using nlohmann::json;

namespace {

// assimp's glTF 1.0 reader takes whatever its 2.0 reader declines; only 2.0 is checked here.
std::string CheckVersion(const json& document) {
  const json* asset = Member(document, "asset");
  const json* version = asset != nullptr ? Member(*asset, "version") : nullptr;
  if (version == nullptr || !version->is_string()) return "no glTF version";
  const std::string& text = version->get_ref<const std::string&>();
  // rfind at position 0 is a starts-with test: "2.0" and "2.1" pass, while "1.0" or "20" are
  // rejected.
  if (text.rfind("2.", 0) != 0) return "glTF version " + text + " (only 2.0 is read)";
  return "";
}

std::string CollectArrays(const json& document, GltfArrays& arrays) {
  const std::array<std::pair<const char*, const json**>, 8> wanted{{
      {"buffers", &arrays.buffers},
      {"bufferViews", &arrays.bufferViews},
      {"accessors", &arrays.accessors},
      {"meshes", &arrays.meshes},
      {"nodes", &arrays.nodes},
      {"scenes", &arrays.scenes},
      {"skins", &arrays.skins},
      {"animations", &arrays.animations},
  }};
  for (const auto& [key, array] : wanted) {
    // A key that is present but not an array is a problem; an absent key leaves its pointer null,
    // which later parts treat as an empty list.
    if (Member(document, key) != nullptr && TopLevelArray(document, key) == nullptr) {
      return std::string("\"") + key + "\" is not a list";
    }
    *array = TopLevelArray(document, key);
  }
  return "";
}

// Each node's parent, -1 for roots; a problem when a node is listed under two parents or under
// itself.
std::string FindParents(const GltfArrays& arrays, std::vector<std::int64_t>& parents) {
  const std::size_t nodeCount = CountOf(arrays.nodes);
  // Sized once for every node, so any index that passes IsIndexBelow can be used in parents
  // directly.
  parents.assign(nodeCount, -1);
  for (std::size_t node = 0; node < nodeCount; ++node) {
    const json* children = Member((*arrays.nodes)[node], "children");
    if (children == nullptr) continue;
    if (!children->is_array()) return Named("node", node) + ": \"children\" is not a list";
    for (const json& child : *children) {
      // The child must be an integer below the node count before get<uint64_t> and parents[index]
      // may use it.
      if (!IsIndexBelow(&child, nodeCount)) {
        return NotOneOf(Named("node", node), "a child", nodeCount, "nodes");
      }
      const std::uint64_t index = child.get<std::uint64_t>();
      if (index == node) return Named("node", node) + " is its own child";
      // Example: nodes 2 and 3 both list child 5; node 3's turn finds parents[5] == 2 and reports
      // "node 5 has two parents".
      if (parents[index] >= 0) return Named("node", index) + " has two parents";
      parents[index] = static_cast<std::int64_t>(node);
    }
  }
  return "";
}

// Every node must hang below a root, no deeper than the limit: a node that does not is part of a
// cycle of children.
std::string CheckDepths(const GltfArrays& arrays, const std::vector<std::int64_t>& parents,
                        const ModelLimits& limits) {
  std::vector<std::pair<std::size_t, std::uint32_t>> pending;  // node, depth
  for (std::size_t node = 0; node < parents.size(); ++node) {
    // Only parentless nodes seed the walk, at depth 1; a child is one level deeper than its
    // parent.
    if (parents[node] < 0) pending.emplace_back(node, 1);
  }
  std::size_t reached = 0;
  // FindParents left each node at most one parent, so each node is pushed at most once and reached
  // counts distinct nodes. A node on a cycle has a parent but no root above it, so it is never
  // pushed.
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    ++reached;
    // With a limit of 3, a root's grandchild (depth 3) passes and a great-grandchild (depth 4)
    // fails.
    if (depth > limits.maxNodeDepth) {
      return "nodes nested deeper than " + std::to_string(limits.maxNodeDepth) + " levels";
    }
    const json* children = Member((*arrays.nodes)[node], "children");
    if (children == nullptr) continue;
    // FindParents has already checked that children is a list of valid node indices, so
    // get<size_t> needs no check here.
    for (const json& child : *children) pending.emplace_back(child.get<std::size_t>(), depth + 1);
  }
  // Example: nodes 0 and 1 list each other as children, so neither is a root, reached stays 0 and
  // the cycle is reported.
  if (reached < parents.size()) return "node children form a cycle";
  return "";
}

std::string CheckNodeReferences(const GltfArrays& arrays) {
  const std::size_t meshCount = CountOf(arrays.meshes);
  const std::size_t skinCount = CountOf(arrays.skins);
  for (std::size_t node = 0; node < CountOf(arrays.nodes); ++node) {
    const json& entry = (*arrays.nodes)[node];
    if (const json* mesh = Member(entry, "mesh"); mesh && !IsIndexBelow(mesh, meshCount)) {
      return NotOneOf(Named("node", node), "its mesh", meshCount, "meshes");
    }
    if (const json* skin = Member(entry, "skin"); skin && !IsIndexBelow(skin, skinCount)) {
      return NotOneOf(Named("node", node), "its skin", skinCount, "skins");
    }
  }
  return "";
}

// A scene's roots must be roots, each listed once: assimp would read a subtree twice otherwise.
std::string CheckScenes(const json& document, const GltfArrays& arrays,
                        const std::vector<std::int64_t>& parents) {
  const std::size_t nodeCount = CountOf(arrays.nodes);
  for (std::size_t scene = 0; scene < CountOf(arrays.scenes); ++scene) {
    const json* roots = Member((*arrays.scenes)[scene], "nodes");
    if (roots == nullptr) continue;
    if (!roots->is_array()) return Named("scene", scene) + ": \"nodes\" is not a list";
    // Reset for each scene, so the same root may appear in different scenes but only once within
    // one scene.
    std::vector<bool> listed(nodeCount, false);
    for (const json& root : *roots) {
      if (!IsIndexBelow(&root, nodeCount)) {
        return NotOneOf(Named("scene", scene), "a root", nodeCount, "nodes");
      }
      const std::size_t node = root.get<std::size_t>();
      // A listed root that has a parent, or one that is listed twice, would make assimp read its
      // subtree more than once; both cases are reported with the same message.
      if (parents[node] >= 0 || listed[node]) return Named("node", node) + " has two parents";
      listed[node] = true;
    }
  }
  const json* scene = Member(document, "scene");
  // The default scene index is checked only when present.
  if (scene != nullptr && !IsIndexBelow(scene, CountOf(arrays.scenes))) {
    return NotOneOf("the document", "its scene", CountOf(arrays.scenes), "scenes");
  }
  return "";
}

}  // namespace

std::string CheckNodeTree(const json& document, const GltfArrays& arrays,
                          const ModelLimits& limits) {
  const std::size_t nodeCount = CountOf(arrays.nodes);
  // Capping the count first bounds the parents vector and the per-scene listed vectors.
  if (nodeCount > limits.maxNodes) {
    return std::to_string(nodeCount) + " nodes (at most " + std::to_string(limits.maxNodes) + ")";
  }
  std::vector<std::int64_t> parents;
  std::string problem = FindParents(arrays, parents);
  // Order matters: CheckDepths reads children without validating them and relies on FindParents,
  // and CheckScenes needs the parents it found.
  if (problem.empty()) problem = CheckDepths(arrays, parents, limits);
  if (problem.empty()) problem = CheckNodeReferences(arrays);
  if (problem.empty()) problem = CheckScenes(document, arrays, parents);
  return problem;
}

std::string PrecheckGltf(const json& document, std::optional<std::uint64_t> binaryChunkBytes,
                         const ModelLimits& limits) {
  GltfArrays arrays;
  std::string problem = CheckVersion(document);
  // CheckVersion must pass before the arrays are gathered, and every later part reads only the
  // pointers CollectArrays fills.
  if (problem.empty()) problem = CollectArrays(document, arrays);
  if (problem.empty()) problem = CheckBuffersAndViews(arrays, binaryChunkBytes, limits);
  if (problem.empty()) problem = CheckAccessors(arrays, limits);
  // Runs after CheckAccessors and before CheckMeshes. The parts header says each part may rely on
  // what the earlier ones passed, for example AccessorCount relies on CheckAccessors.
  if (problem.empty()) problem = CheckNodeTree(document, arrays, limits);
  if (problem.empty()) problem = CheckMeshes(arrays, limits);
  if (problem.empty()) problem = CheckSkins(arrays);
  if (problem.empty()) problem = CheckAnimations(arrays, limits);
  return problem;
}
