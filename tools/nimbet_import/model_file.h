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

#include "tools/nimbet_import/model_limits.h"
#include "tools/nimbet_import/source_model.h"

struct ModelReadResult {
  std::optional<SourceModel> model;
  std::string error;  // one line, empty on success
};

ModelReadResult ReadModelFile(const std::filesystem::path& path, const ModelLimits& limits = {});

// The same from bytes in memory; `extension` ("glb", "fbx", ...) tells assimp the format, and
// `folder` is where external images are looked for (empty: none are read).
ModelReadResult ReadModelBytes(std::span<const std::uint8_t> bytes, std::string_view extension,
                               const std::filesystem::path& folder, const ModelLimits& limits = {});
