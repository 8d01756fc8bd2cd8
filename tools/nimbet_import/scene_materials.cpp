// The materials assimp read, in its order, each with its colour, its image (embedded in the file,
// or a file beside the model read within the image limit) and how it uses alpha. An image that
// cannot be had leaves its material untextured, with a line in the model's `dropped`.
#include <map>
#include <optional>

#include <assimp/GltfMaterial.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "tools/nimbet_import/model_folder_files.h"
#include "tools/nimbet_import/scene_conversion.h"

namespace {

// The images of a model, each read once however many materials use it.
class ImageTable {
 public:
  ImageTable(const aiScene& scene, const std::filesystem::path& folder, const ModelLimits& limits,
             SourceModel& model)
      : scene_(scene), folder_(folder), limits_(limits), model_(model) {}

  // The image a material's texture path names, or -1.
  std::int32_t ImageOf(const std::string& path, const std::string& material) {
    const auto known = imageOfPath_.find(path);
    if (known != imageOfPath_.end()) return known->second;
    std::string problem;
    const std::optional<SourceImage> image = Read(path, problem);
    std::int32_t index = -1;
    if (image) {
      index = static_cast<std::int32_t>(model_.images.size());
      model_.images.push_back(*image);
    } else {
      model_.dropped.push_back("image \"" + path + "\" of material \"" + material +
                               "\": " + problem);
    }
    imageOfPath_.emplace(path, index);
    return index;
  }

 private:
  std::optional<SourceImage> Read(const std::string& path, std::string& problem) const {
    const auto [texture, index] = scene_.GetEmbeddedTextureAndIndex(path.c_str());
    if (texture != nullptr) return Embedded(*texture, index, problem);
    for (const std::filesystem::path& candidate : CandidatePaths(folder_, path)) {
      FileBytes file = ReadBoundedFile(candidate, limits_.maxImageBytes);
      if (file.missing) continue;
      if (!file.error.empty()) {
        problem = file.error;
        return std::nullopt;
      }
      SourceImage image;
      image.source = PathText(candidate);
      image.encoded = std::move(file.bytes);
      return image;
    }
    problem = folder_.empty() ? "no folder to look for it in" : "no such file beside the model";
    return std::nullopt;
  }

  // A compressed texture is the file's bytes (PNG, JPEG, ...); an uncompressed one is BGRA texels.
  std::optional<SourceImage> Embedded(const aiTexture& texture, int index,
                                      std::string& problem) const {
    SourceImage image;
    image.source = texture.mFilename.length > 0 ? texture.mFilename.C_Str()
                                                : "embedded image " + std::to_string(index);
    if (texture.mHeight == 0) {
      if (texture.mWidth > limits_.maxImageBytes) {
        problem = "larger than " + std::to_string(limits_.maxImageBytes) + " bytes";
        return std::nullopt;
      }
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(texture.pcData);
      image.encoded.assign(bytes, bytes + texture.mWidth);
      return image;
    }
    const std::uint64_t texels = std::uint64_t{texture.mWidth} * texture.mHeight;
    if (texture.mWidth > limits_.maxImageSide || texture.mHeight > limits_.maxImageSide ||
        texels * 4 > limits_.maxImageBytes) {
      problem = "larger than the images this reads";
      return std::nullopt;
    }
    image.width = static_cast<std::int32_t>(texture.mWidth);
    image.height = static_cast<std::int32_t>(texture.mHeight);
    image.rgba.reserve(static_cast<std::size_t>(texels) * 4);
    for (std::uint64_t i = 0; i < texels; ++i) {
      const aiTexel& texel = texture.pcData[i];
      image.rgba.insert(image.rgba.end(), {texel.r, texel.g, texel.b, texel.a});
    }
    return image;
  }

  const aiScene& scene_;
  const std::filesystem::path& folder_;
  const ModelLimits& limits_;
  SourceModel& model_;
  std::map<std::string, std::int32_t> imageOfPath_;
};

// glTF's base colour, else the diffuse colour; its alpha is the material's opacity where the
// reader gives one (glTF readers give both, and the same).
std::array<float, 4> DiffuseOf(const aiMaterial& material) {
  aiColor4D colour(1, 1, 1, 1);
  if (material.Get(AI_MATKEY_BASE_COLOR, colour) != AI_SUCCESS) {
    material.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
  }
  float opacity = colour.a;
  material.Get(AI_MATKEY_OPACITY, opacity);
  return {colour.r, colour.g, colour.b, opacity};
}

std::optional<std::string> TexturePathOf(const aiMaterial& material) {
  for (const aiTextureType type : {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE}) {
    aiString path;
    if (material.GetTexture(type, 0, &path) == AI_SUCCESS && path.length > 0) {
      return std::string(path.C_Str());
    }
  }
  return std::nullopt;
}

// glTF says how a material uses alpha; other files say it by an opacity below 1 or a texture
// for it.
AlphaUse AlphaOf(const aiMaterial& material, float opacity) {
  aiString mode;
  if (material.Get(AI_MATKEY_GLTF_ALPHAMODE, mode) == AI_SUCCESS) {
    const std::string text = mode.C_Str();
    if (text == "BLEND") return AlphaUse::Blend;
    if (text == "MASK") return AlphaUse::Mask;
    return AlphaUse::Opaque;
  }
  if (opacity < 1.0f || material.GetTextureCount(aiTextureType_OPACITY) > 0) return AlphaUse::Blend;
  return AlphaUse::Opaque;
}

}  // namespace

void ConvertMaterials(const aiScene& scene, const std::filesystem::path& folder,
                      const ModelLimits& limits, SourceModel& model) {
  ImageTable images(scene, folder, limits, model);
  for (unsigned m = 0; m < scene.mNumMaterials; ++m) {
    const aiMaterial& material = *scene.mMaterials[m];
    SourceMaterial converted;
    aiString name;
    if (material.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) converted.name = name.C_Str();
    converted.diffuse = DiffuseOf(material);
    if (const std::optional<std::string> path = TexturePathOf(material)) {
      converted.image = images.ImageOf(*path, converted.name);
    }
    converted.alpha = AlphaOf(material, converted.diffuse[3]);
    int twoSided = 0;
    converted.doubleSided =
        material.Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS && twoSided != 0;
    model.materials.push_back(std::move(converted));
  }
}
