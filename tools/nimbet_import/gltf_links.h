// Where the parts of a glTF document went in the model read from it. assimp's names do not find
// them reliably: it names a node after the glTF node ("nodes[5]" when unnamed, repeated names
// stay repeated), a mesh after the glTF mesh ("Face-1" for its second primitive), a skin's bones
// after their joints ("bone_0" when unnamed), and orders meshes and materials by first use rather
// than by the file's indices. The tree does: assimp copies the scene's node tree as it stands
// (under a node of its own, "ROOT", when the scene has several roots), so walking both trees
// together pairs every glTF node with a model node; a glTF node's mesh became the meshes that
// node places, one per triangle primitive, in order.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/nimbet_import/source_model.h"

struct aiNode;

struct GltfLinks {
  std::vector<std::int32_t> nodeOfGltfNode;  // per glTF node: the model's node, -1 if not read
  std::vector<std::vector<std::int32_t>> meshesOfGltfMesh;  // per glTF mesh: the model's meshes
  std::vector<std::int32_t> materialOfGltfMaterial;  // per glTF material: the model's, -1 unused
};

// `document` must have passed PrecheckGltf; `nodeSources` are the assimp nodes of model.nodes.
GltfLinks LinkGltf(const nlohmann::json& document, const std::vector<const aiNode*>& nodeSources,
                   const SourceModel& model);

// Each skinned mesh's bones take their nodes from the skin's joint list, which holds whatever
// names the joints have.
void LinkSkinBones(const nlohmann::json& document, const GltfLinks& links, SourceModel& model);
