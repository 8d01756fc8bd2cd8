// The glTF precheck's parts, in the order they run: each may rely on what the earlier ones
// checked (a mesh's accessors exist and have counts once CheckAccessors has passed). Each returns
// the problem, or "".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/nimbet_import/model_limits.h"

// The document's top-level arrays, null where absent.
struct GltfArrays {
  const nlohmann::json* buffers = nullptr;
  const nlohmann::json* bufferViews = nullptr;
  const nlohmann::json* accessors = nullptr;
  const nlohmann::json* meshes = nullptr;
  const nlohmann::json* nodes = nullptr;
  const nlohmann::json* scenes = nullptr;
  const nlohmann::json* skins = nullptr;
  const nlohmann::json* animations = nullptr;
};

std::string CheckBuffersAndViews(const GltfArrays& arrays,
                                 std::optional<std::uint64_t> binaryChunkBytes,
                                 const ModelLimits& limits);
std::string CheckAccessors(const GltfArrays& arrays, const ModelLimits& limits);
std::string CheckMeshes(const GltfArrays& arrays, const ModelLimits& limits);
std::string CheckNodeTree(const nlohmann::json& document, const GltfArrays& arrays,
                          const ModelLimits& limits);
std::string CheckSkins(const GltfArrays& arrays);
std::string CheckAnimations(const GltfArrays& arrays, const ModelLimits& limits);

// Helpers the parts share.
bool IsIndexBelow(const nlohmann::json* value, std::size_t count);
// "node 3: mesh is not one of the 2 meshes"
std::string NotOneOf(const std::string& owner, std::string_view field, std::size_t count,
                     std::string_view kind);
std::string Named(std::string_view kind, std::size_t index);  // "node 3"
// An accessor's element count; CheckAccessors has made sure there is one.
std::uint64_t AccessorCount(const GltfArrays& arrays, std::uint64_t accessor);
