// Reading a model file into a SourceModel with assimp: glTF/GLB, VRM (a GLB with VRM extensions,
// recognised by its content whatever its name), FBX, COLLADA, DirectX .x, OBJ and MMD. External
// images are read from beside the model. Files come from anyone: every count is checked against
// limits before anything is allocated for it, and whatever cannot be read gives one line saying
// why, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/nimbet_import/source_model.h"

struct ModelLimits {
  std::uint64_t maxFileBytes = 512ull << 20;
  std::uint32_t maxNodes = 10000;
  std::uint32_t maxNodeDepth = 512;  // levels of the node tree, which readers walk recursively
  std::uint32_t maxVerticesPerMesh = 2'000'000;
  std::uint64_t maxVertices = 8'000'000;  // all meshes together, morph targets included
  std::uint32_t maxClips = 500;
  std::uint64_t maxKeys = 20'000'000;     // all clips together
  std::uint32_t maxImageSide = 16384;
  std::uint64_t maxImageBytes = 256ull << 20;
};

struct ModelReadResult {
  std::optional<SourceModel> model;
  std::string error;  // one line, empty on success
};

ModelReadResult ReadModelFile(const std::filesystem::path& path, const ModelLimits& limits = {});

// The same from bytes in memory; `extension` ("glb", "fbx", ...) tells assimp the format, and
// `folder` is where external images are looked for (empty: none are read).
ModelReadResult ReadModelBytes(std::span<const std::uint8_t> bytes, std::string_view extension,
                               const std::filesystem::path& folder, const ModelLimits& limits = {});
