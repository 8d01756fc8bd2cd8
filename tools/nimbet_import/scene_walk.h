// The nodes of a scene assimp read, depth-first so that every parent comes before its children,
// in the order the file lists children. Walked with a stack of its own rather than recursion, and
// stopped at the limits, so a tree of any shape costs no more than the limits allow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/nimbet_import/model_limits.h"

struct aiNode;

struct WalkedNode {
  const aiNode* node = nullptr;
  std::int32_t parent = -1;  // the parent's position in the walk, -1 for the root
};

struct NodeWalk {
  std::vector<WalkedNode> nodes;
  std::string
      problem;  // when the tree is larger or deeper than the limits; `nodes` is then partial
};

NodeWalk WalkNodes(const aiNode& root, const ModelLimits& limits);
