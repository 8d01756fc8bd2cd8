// Names a scene file can hold, for the joints and meshes a model brings: one token of a line
// (printable ASCII, no space, no quote or parenthesis to leave open), no longer than the format
// allows, and unique among their kind, since the scene finds nodes by name and takes the first.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

class UniqueNames {
 public:
  explicit UniqueNames(std::size_t limit) : limit_(limit) {}

  // Keeps a name for a record added later under it (the pick regions, the bounding box).
  void Reserve(const std::string& name) { taken_.insert(name); }

  // `wanted` made storable (each run of other bytes becomes one '_'), or `fallback` when nothing
  // readable is left of it, then numbered ("_2", "_3", ...) past the names already taken.
  std::string Claim(std::string_view wanted, std::string_view fallback);

 private:
  std::size_t limit_;
  std::set<std::string> taken_;
};
