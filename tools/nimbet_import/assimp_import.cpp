#include "tools/nimbet_import/assimp_import.h"

#include <algorithm>

#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "tools/nimbet_import/model_io_system.h"
#include "tools/nimbet_import/scene_limits.h"

namespace {

// Validation runs as assimp reads, before anything else looks at the scene: it refuses faces
// whose indices leave the mesh and bone weights of vertices that do not exist.
constexpr unsigned kReadSteps = aiProcess_ValidateDataStructure;
constexpr unsigned kPostSteps =
    aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;

// assimp's reason as one line of the refusal.
std::string NotAModel(std::string reason) {
  std::replace_if(
      reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return "not a model file (" + (reason.empty() ? std::string("assimp gives no reason") : reason) +
         ")";
}

// Whether triangulation will leave anything: assimp fails on a scene whose every mesh its
// post-processing removes.
bool HasSurfaces(const aiScene& scene) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    if (scene.mMeshes[m]->mPrimitiveTypes & (aiPrimitiveType_TRIANGLE | aiPrimitiveType_POLYGON)) {
      return true;
    }
  }
  return false;
}

void Configure(Assimp::Importer& importer) {
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                              aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  // One node per FBX node: with its pivots kept, assimp adds helper nodes between a bone and its
  // parent ("Bone_$AssimpFbx$_Rotation"), which a rig would take for bones.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  // Some readers draw a skeleton that has no mesh as a mesh of its own; that is not the model.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
}

AssimpScene Failed(AssimpScene result, std::string error) {
  result.scene = nullptr;
  result.error = std::move(error);
  return result;
}

}  // namespace

bool AssimpReadsExtension(std::string_view extension) {
  std::string dotted = ".";
  dotted += extension;  // (a literal + a temporary string makes GCC 12 at -O3 see a false overlap)
  return Assimp::Importer().IsExtensionSupported(dotted);
}

AssimpScene ImportWithAssimp(std::span<const std::uint8_t> bytes, const std::string& fileName,
                             const std::filesystem::path& folder, const ModelLimits& limits) {
  AssimpScene result;
  result.importer = std::make_unique<Assimp::Importer>();
  Assimp::Importer& importer = *result.importer;
  Configure(importer);
  importer.SetIOHandler(new ModelIOSystem(bytes, fileName, folder, limits.maxFileBytes));

  result.scene = importer.ReadFile(fileName, kReadSteps);
  if (result.scene == nullptr)
    return Failed(std::move(result), NotAModel(importer.GetErrorString()));
  if (std::string problem = CheckSceneLimits(*result.scene, limits); !problem.empty()) {
    return Failed(std::move(result), problem);
  }
  if (!HasSurfaces(*result.scene)) return Failed(std::move(result), std::string(kNothingDrawable));
  result.scene = importer.ApplyPostProcessing(kPostSteps);
  if (result.scene == nullptr)
    return Failed(std::move(result), NotAModel(importer.GetErrorString()));
  if (std::string problem = CheckSceneLimits(*result.scene, limits); !problem.empty()) {
    return Failed(std::move(result), problem);
  }
  return result;
}
