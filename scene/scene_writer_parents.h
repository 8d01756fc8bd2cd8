// How the scene writer names a node's parent: by its name, which the reader looks up among the
// nodes read before, so a parent that a later namesake hides cannot be written. Shared only by
// the scene writer's files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene_writer_text.h"

namespace scene_writer {

// The last of the nodes up to `self` with that name, as the reader finds a parent.
template <typename Record>
std::int32_t LastIndexUpTo(const std::vector<std::unique_ptr<Record>>& list, std::int32_t self,
                           const std::string& name) {
  for (std::int32_t i = self; i >= 0; --i) {
    if (list[i]->name == name) return i;
  }
  return -1;
}

// The parent's name as the reader resolves it among the nodes read so far; none when it would
// find another node.
template <typename Record>
std::optional<std::string> ParentName(SceneText& out,
                                      const std::vector<std::unique_ptr<Record>>& list,
                                      std::int32_t self) {
  const std::int32_t parent = list[self]->parent;
  if (parent == -1) return std::string();
  if (parent < 0 || parent > self) {
    out.Refuse("its parent " + std::to_string(parent) +
               " does not come before it, and the reader looks for parents among earlier nodes");
    return std::nullopt;
  }
  if (LastIndexUpTo(list, self, list[parent]->name) != parent) {
    out.Refuse("its parent " + std::to_string(parent) + " " + Quoted(list[parent]->name) +
               " is hidden by a later node of the same name, which the reader would take");
    return std::nullopt;
  }
  return list[parent]->name;
}

}  // namespace scene_writer
