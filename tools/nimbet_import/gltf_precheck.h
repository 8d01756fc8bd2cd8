// What a glTF 2.0 document must get right before assimp 5.2.5 reads it. Its reader trusts much
// of what it reads: node children that form a cycle or a node listed under two parents make it
// recurse without end or copy subtrees without bound; accessors reaching beyond their buffer
// view, a skin without inverse bind matrices or with fewer than its joints, an animation sampler
// without keys or with too few values, a sparse accessor without its views, and more weight sets
// than joint sets make it read outside its buffers or divide by zero. Counts are checked against
// the limits here too, since assimp allocates for them as it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "tools/nimbet_import/model_limits.h"

// `binaryChunkBytes` is the length of a GLB file's binary chunk, which assimp takes for buffer 0
// whatever the document says; nothing for a .gltf file or a GLB file without one. Returns the
// problem in a few words, or "" when assimp can be given the document.
std::string PrecheckGltf(const nlohmann::json& document,
                         std::optional<std::uint64_t> binaryChunkBytes, const ModelLimits& limits);
