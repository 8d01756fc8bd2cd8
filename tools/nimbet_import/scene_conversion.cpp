/*
 * Builds the SourceModel from an assimp scene in a fixed order: the walked nodes, then a name
 * index over them, then meshes, materials and clips, then the up axis. model.nodes and nodeSources
 * are filled side by side, so one index names a node in both. Meshes need nodeSources to find
 * their placements and the name index to find their bones. Clips come after meshes because morph
 * channels are matched against the meshes' nodes and morph targets.
 */
#include "tools/nimbet_import/scene_conversion.h"

#include <assimp/scene.h>

#include "tools/nimbet_import/scene_walk.h"

namespace {

// assimp's rows a to d become the rows of the row-major Matrix4x4, so the translation lands at 3,
// 7 and 11, where TransformPoint reads it.
Matrix4x4 ToMatrix(const aiMatrix4x4& m) {
  return {m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4,
          m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4};
}

// A null array gives an empty vector. For example, a mesh without normals gets no normals rather
// than `count` zero vectors.
std::vector<Vec3> ToVec3s(const aiVector3D* values, unsigned count) {
  std::vector<Vec3> result;
  if (values == nullptr) return result;
  result.reserve(count);
  for (unsigned i = 0; i < count; ++i) result.push_back(ToVec3(values[i]));
  return result;
}

// Both vectors grow together in the walk's order; each node's parent index is taken from the walk
// as it stands.
void ConvertNodes(const NodeWalk& walk, ConvertedScene& converted) {
  for (const WalkedNode& walked : walk.nodes) {
    converted.model.nodes.push_back(
        {walked.node->mName.C_Str(), walked.parent, ToMatrix(walked.node->mTransformation)});
    converted.nodeSources.push_back(walked.node);
  }
}

// A bone whose name matches no node keeps SourceBone's default node. Weights for vertices at or
// past vertexCount are dropped.
SourceBone ConvertBone(const aiBone& bone, unsigned vertexCount, const NodeIndexByName& nodeIndex) {
  SourceBone result;
  const auto found = nodeIndex.find(bone.mName.C_Str());
  if (found != nodeIndex.end()) result.node = found->second;
  result.offset = ToMatrix(bone.mOffsetMatrix);
  for (unsigned w = 0; w < bone.mNumWeights; ++w) {
    const aiVertexWeight& weight = bone.mWeights[w];
    // Readers give bones a zero weight where they must give one at all (glTF joints that move
    // nothing); it adds nothing to a skin.
    if (weight.mVertexId < vertexCount && weight.mWeight > 0.0f) {
      result.weights.push_back({weight.mVertexId, weight.mWeight});
    }
  }
  return result;
}

// A target's whole set of positions: assimp's readers store them with the target fully on (the
// glTF reader adds the file's offsets to the mesh's positions), and leave out what a target does
// not change.
SourceMorphTarget ConvertMorph(const aiAnimMesh& target, const SourceMesh& mesh) {
  SourceMorphTarget result;
  result.name = target.mName.C_Str();
  // The target's positions are used only when there are as many as the mesh has. Otherwise the
  // target copies the mesh's positions, which makes it a target that moves nothing.
  const bool hasPositions =
      target.mVertices != nullptr && target.mNumVertices == mesh.positions.size();
  result.positions = hasPositions ? ToVec3s(target.mVertices, target.mNumVertices) : mesh.positions;
  // Normals stay empty unless the target has them with a matching count.
  if (target.mNormals != nullptr && target.mNumVertices == mesh.positions.size()) {
    result.normals = ToVec3s(target.mNormals, target.mNumVertices);
  }
  return result;
}

SourceMesh ConvertMesh(const aiMesh& mesh, const NodeIndexByName& nodeIndex) {
  SourceMesh result;
  result.name = mesh.mName.C_Str();
  result.material = static_cast<std::int32_t>(mesh.mMaterialIndex);
  result.positions = ToVec3s(mesh.mVertices, mesh.mNumVertices);
  result.normals = ToVec3s(mesh.mNormals, mesh.mNumVertices);
  // Only the first UV channel is read.
  if (const aiVector3D* uvs = mesh.mTextureCoords[0]) {
    result.uvs.reserve(mesh.mNumVertices);
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) result.uvs.push_back({uvs[i].x, uvs[i].y});
  }
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    // Faces without exactly three indices are skipped, so points, lines and any polygons left
    // untriangulated are lost.
    if (face.mNumIndices == 3) {
      result.triangles.push_back({face.mIndices[0], face.mIndices[1], face.mIndices[2]});
    }
  }
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    result.bones.push_back(ConvertBone(*mesh.mBones[b], mesh.mNumVertices, nodeIndex));
  }
  for (unsigned t = 0; t < mesh.mNumAnimMeshes; ++t) {
    // `result` is passed with its positions already filled, because a target without positions of
    // its own copies them.
    result.morphs.push_back(ConvertMorph(*mesh.mAnimMeshes[t], result));
  }
  return result;
}

// Each mesh for every node that places it, in the nodes' order.
void ConvertMeshes(const aiScene& scene, const NodeIndexByName& nodeIndex,
                   ConvertedScene& converted) {
  // firstCopy maps an assimp mesh to the model.meshes entry of its first conversion. Later
  // placements copy that converted entry instead of converting again, and every copy then gets its
  // own node. For example, mesh 2 placed by nodes 1 and 4 gives two entries, one on node 1 and one
  // on node 4.
  std::vector<std::int32_t> firstCopy(scene.mNumMeshes, -1);
  SourceModel& model = converted.model;
  for (std::size_t node = 0; node < converted.nodeSources.size(); ++node) {
    const aiNode& source = *converted.nodeSources[node];
    for (unsigned i = 0; i < source.mNumMeshes; ++i) {
      const unsigned index = source.mMeshes[i];
      // Mesh indices past the scene's meshes are skipped.
      if (index >= scene.mNumMeshes) continue;
      if (firstCopy[index] < 0) {
        firstCopy[index] = static_cast<std::int32_t>(model.meshes.size());
        model.meshes.push_back(ConvertMesh(*scene.mMeshes[index], nodeIndex));
      } else {
        model.meshes.push_back(model.meshes[static_cast<std::size_t>(firstCopy[index])]);
      }
      model.meshes.back().node = static_cast<std::int32_t>(node);
    }
  }
  // Any mesh no node placed is left out and reported.
  for (unsigned index = 0; index < scene.mNumMeshes; ++index) {
    if (firstCopy[index] < 0) {
      model.dropped.push_back("mesh \"" + std::string(scene.mMeshes[index]->mName.C_Str()) +
                              "\": no node places it");
    }
  }
}

// FBX files say which axis is up (0 x, 1 y, 2 z) and whether it points the positive way (1) or
// the negative (-1).
UpAxis UpAxisOf(const aiScene& scene) {
  std::int32_t axis = -1;
  // Missing metadata or a missing UpAxis gives Unknown. A missing UpAxisSign counts as positive.
  if (scene.mMetaData == nullptr || !scene.mMetaData->Get("UpAxis", axis)) return UpAxis::Unknown;
  std::int32_t sign = 1;
  scene.mMetaData->Get("UpAxisSign", sign);
  const bool negative = sign < 0;
  switch (axis) {
    case 0:
      return negative ? UpAxis::MinusX : UpAxis::X;
    case 1:
      return negative ? UpAxis::MinusY : UpAxis::Y;
    case 2:
      return negative ? UpAxis::MinusZ : UpAxis::Z;
    default:
      return UpAxis::Unknown;
  }
}

}  // namespace

// emplace keeps the first index of a repeated name, so later nodes with the same name are never
// found by name.
NodeIndexByName IndexNodesByName(const std::vector<SourceNode>& nodes) {
  NodeIndexByName index;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    index.emplace(nodes[i].name, static_cast<std::int32_t>(i));
  }
  return index;
}

ConvertedScene ConvertScene(const aiScene& scene, const std::filesystem::path& folder,
                            const ModelLimits& limits) {
  ConvertedScene converted;
  // The walk here has the same limits as the one CheckSceneLimits used.
  ConvertNodes(WalkNodes(*scene.mRootNode, limits), converted);
  const NodeIndexByName nodeIndex = IndexNodesByName(converted.model.nodes);
  ConvertMeshes(scene, nodeIndex, converted);
  ConvertMaterials(scene, folder, limits, converted.model);
  ConvertClips(scene, nodeIndex, converted.model);
  converted.model.upAxis = UpAxisOf(scene);
  return converted;
}
