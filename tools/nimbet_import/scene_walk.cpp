/*
 * Each loop pops one pending node, checks the limits, records the node with its parent's position,
 * and queues its non-null children one level deeper.
 */
#include "tools/nimbet_import/scene_walk.h"

#include <assimp/scene.h>

NodeWalk WalkNodes(const aiNode& root, const ModelLimits& limits) {
  struct Pending {
    const aiNode* node;
    std::int32_t parent;
    std::uint32_t depth;
  };
  NodeWalk walk;
  std::vector<Pending> pending{{&root, -1, 1}};
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    // Both checks run before the push, so `nodes` never exceeds maxNodes. The root starts at depth
    // 1, so a maxNodeDepth of 0 stops the walk at once.
    if (walk.nodes.size() >= limits.maxNodes) {
      walk.problem = "more nodes than " + std::to_string(limits.maxNodes);
      return walk;
    }
    if (next.depth > limits.maxNodeDepth) {
      walk.problem = "nodes nested deeper than " + std::to_string(limits.maxNodeDepth) + " levels";
      return walk;
    }
    // This is the index the node gets, which its children store as their parent.
    const auto position = static_cast<std::int32_t>(walk.nodes.size());
    walk.nodes.push_back({next.node, next.parent});
    // Pushed last to first, so that the first child comes out first.
    for (unsigned i = next.node->mNumChildren; i-- > 0;) {
      if (next.node->mChildren[i] != nullptr) {
        pending.push_back({next.node->mChildren[i], position, next.depth + 1});
      }
    }
  }
  return walk;
}
