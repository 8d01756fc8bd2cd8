/*
 * Matches a glTF document's nodes, meshes, materials and skins to what assimp made of them in the
 * SourceModel. PairNodes walks the glTF scene tree and assimp's node tree side by side, pairing
 * children by position. The result is a map from each glTF node index to the model node that came
 * from the matching aiNode. LinkGltf uses that map with each model mesh's node to list the model
 * meshes per glTF mesh and the model material per glTF material. LinkSkinBones, given those links,
 * points skinned meshes' bones at their joints' model nodes. -1 marks anything unmatched.
 */
#include "tools/nimbet_import/gltf_links.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <assimp/scene.h>

#include "tools/nimbet_import/gltf_document.h"

using nlohmann::json;

namespace {

std::size_t IndexIn(const json& value) { return value.get<std::size_t>(); }

// The scene assimp read: the document's "scene", or the first.
const json* SceneRoots(const json& document) {
  const json* scenes = TopLevelArray(document, "scenes");
  // A missing or non-index "scene" falls back to scene 0; without a "scenes" array there are no
  // roots and nothing is paired.
  const std::uint64_t scene = IndexValue(Member(document, "scene")).value_or(0);
  return scene < CountOf(scenes) ? Member((*scenes)[scene], "nodes") : nullptr;
}

std::vector<std::int32_t> PairNodes(const json& document,
                                    const std::vector<const aiNode*>& nodeSources) {
  const json* nodes = TopLevelArray(document, "nodes");
  // Every glTF node starts unmatched.
  std::vector<std::int32_t> nodeOf(CountOf(nodes), -1);
  const json* roots = SceneRoots(document);
  if (roots == nullptr || nodeSources.empty()) return nodeOf;

  // Reverse lookup from each assimp node to its position in nodeSources, which is its model node
  // index.
  std::unordered_map<const aiNode*, std::int32_t> modelNodeOf;
  for (std::size_t i = 0; i < nodeSources.size(); ++i) {
    modelNodeOf.emplace(nodeSources[i], static_cast<std::int32_t>(i));
  }
  std::vector<std::pair<std::size_t, const aiNode*>> pending;  // glTF node, its assimp node
  const aiNode& root = *nodeSources.front();
  // With one scene root, assimp's root node is that glTF node. With several, the roots pair in
  // order with the root's children, up to the fewer of the two counts.
  if (roots->size() == 1) {
    pending.emplace_back(IndexIn((*roots)[0]), &root);
  } else {
    for (std::size_t i = 0; i < std::min<std::size_t>(roots->size(), root.mNumChildren); ++i) {
      pending.emplace_back(IndexIn((*roots)[i]), root.mChildren[i]);
    }
  }
  // A depth-first walk with an explicit stack of pairs still to match.
  while (!pending.empty()) {
    const auto [gltfNode, source] = pending.back();
    pending.pop_back();
    const auto found = modelNodeOf.find(source);
    // An assimp node that is not among the model nodes stops the walk there, so its whole subtree
    // stays unmatched.
    if (found == modelNodeOf.end()) continue;
    nodeOf[gltfNode] = found->second;
    const json* children = Member((*nodes)[gltfNode], "children");
    // Children pair by position up to the smaller count. A glTF node with 3 children under an
    // aiNode with 2 pairs the first two; the third is not reached through this node.
    const std::size_t count = std::min<std::size_t>(CountOf(children), source->mNumChildren);
    for (std::size_t i = 0; i < count; ++i) {
      pending.emplace_back(IndexIn((*children)[i]), source->mChildren[i]);
    }
  }
  return nodeOf;
}

std::vector<std::vector<std::int32_t>> MeshesOfNodes(const SourceModel& model) {
  // For each model node, the model meshes placed on it, in mesh order.
  std::vector<std::vector<std::int32_t>> meshes(model.nodes.size());
  for (std::size_t mesh = 0; mesh < model.meshes.size(); ++mesh) {
    const std::int32_t node = model.meshes[mesh].node;
    // A mesh with no node (-1) is placed nowhere.
    if (node >= 0)
      meshes[static_cast<std::size_t>(node)].push_back(static_cast<std::int32_t>(mesh));
  }
  return meshes;
}

// Calls visit(glTF node, the model meshes made from its mesh) for each glTF node the model holds.
template <typename Visit>
void ForEachPlacedNode(const json& document, const GltfLinks& links, const SourceModel& model,
                       Visit visit) {
  const json* nodes = TopLevelArray(document, "nodes");
  const std::vector<std::vector<std::int32_t>> meshesOfNode = MeshesOfNodes(model);
  // Only glTF nodes that PairNodes matched are visited.
  for (std::size_t node = 0; node < links.nodeOfGltfNode.size(); ++node) {
    const std::int32_t modelNode = links.nodeOfGltfNode[node];
    if (modelNode >= 0) visit((*nodes)[node], meshesOfNode[static_cast<std::size_t>(modelNode)]);
  }
}

}  // namespace

GltfLinks LinkGltf(const json& document, const std::vector<const aiNode*>& nodeSources,
                   const SourceModel& model) {
  GltfLinks links;
  links.nodeOfGltfNode = PairNodes(document, nodeSources);
  const json* meshes = TopLevelArray(document, "meshes");
  links.meshesOfGltfMesh.resize(CountOf(meshes));
  // Materials start unmatched (-1), as do meshes with empty lists.
  links.materialOfGltfMaterial.assign(CountOf(TopLevelArray(document, "materials")), -1);
  ForEachPlacedNode(document, links, model,
                    [&](const json& node, const std::vector<std::int32_t>& placed) {
                      const std::optional<std::uint64_t> mesh = IndexValue(Member(node, "mesh"));
                      if (!mesh) return;
                      // A glTF mesh used by several nodes collects the model meshes of each of
                      // them.
                      std::vector<std::int32_t>& made = links.meshesOfGltfMesh[*mesh];
                      made.insert(made.end(), placed.begin(), placed.end());
                      // One model mesh per primitive, unless some primitive was points or lines and
                      // left out.
                      const json& primitives = *Member((*meshes)[*mesh], "primitives");
                      // Primitive p matches placed[p] only when the counts agree. For 3
                      // primitives, one of them lines, and 2 model meshes, no material is taken
                      // from this node.
                      if (primitives.size() != placed.size()) return;
                      for (std::size_t p = 0; p < placed.size(); ++p) {
                        const std::optional<std::uint64_t> material =
                            IndexValue(Member(primitives[p], "material"));
                        if (material && *material < links.materialOfGltfMaterial.size()) {
                          // A material used by several primitives keeps the model material of the
                          // last one visited.
                          links.materialOfGltfMaterial[*material] =
                              model.meshes[static_cast<std::size_t>(placed[p])].material;
                        }
                      }
                    });
  return links;
}

void LinkSkinBones(const json& document, const GltfLinks& links, SourceModel& model) {
  const json* skins = TopLevelArray(document, "skins");
  ForEachPlacedNode(
      document, links, model, [&](const json& node, const std::vector<std::int32_t>& placed) {
        const std::optional<std::uint64_t> skin = IndexValue(Member(node, "skin"));
        if (!skin) return;
        const json* joints = Member((*skins)[*skin], "joints");
        // Every model mesh placed on the skinned node gets the skin's joints.
        for (const std::int32_t mesh : placed) {
          std::vector<SourceBone>& bones = model.meshes[static_cast<std::size_t>(mesh)].bones;
          // assimp makes one bone per joint, in the skin's order.
          if (bones.size() != CountOf(joints)) continue;
          for (std::size_t j = 0; j < bones.size(); ++j) {
            // Joint j's glTF node becomes bone j's model node; for a joint left unmatched, the
            // bone keeps the node it had.
            const std::int32_t jointNode = links.nodeOfGltfNode[IndexIn((*joints)[j])];
            if (jointNode >= 0) bones[j].node = jointNode;
          }
        }
      });
}
