// A scene assimp read, copied into a SourceModel: the nodes depth-first (parents first), each
// mesh once for every node that places it (a mesh no node places is not part of the model), with
// its skin bones found by node name and its morph targets as whole sets of positions; the
// materials in assimp's order with their images; the clips in seconds. The scene must have
// passed CheckSceneLimits, so nothing here can grow without bound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <assimp/vector3.h>

#include "tools/nimbet_import/model_limits.h"
#include "tools/nimbet_import/source_model.h"

struct aiScene;
struct aiNode;

struct ConvertedScene {
  SourceModel model;
  // The assimp node each of model.nodes was made from, for matching them with what the file
  // itself says about its nodes.
  std::vector<const aiNode*> nodeSources;
};

ConvertedScene ConvertScene(const aiScene& scene, const std::filesystem::path& folder,
                            const ModelLimits& limits);

// The conversion's parts.
inline Vec3 ToVec3(const aiVector3D& v) { return {v.x, v.y, v.z}; }
using NodeIndexByName = std::unordered_map<std::string, std::int32_t>;
NodeIndexByName IndexNodesByName(const std::vector<SourceNode>& nodes);  // the first of a name
void ConvertMaterials(const aiScene& scene, const std::filesystem::path& folder,
                      const ModelLimits& limits, SourceModel& model);
void ConvertClips(const aiScene& scene, const NodeIndexByName& nodeIndex, SourceModel& model);
