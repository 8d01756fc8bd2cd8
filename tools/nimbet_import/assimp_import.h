// Reading a model's bytes with assimp: the file's own reader chosen by its extension, the scene
// checked against the limits before post-processing and again after it (triangulation and mesh
// splitting change the counts), and the post-processing the conversion wants: triangles only
// (points and lines dropped), smooth normals where the file has none, texture coordinates with
// v = 0 at the image's top row. Vertices are not joined here (see vertex_join.h), nor pre-
// transformed, nor their bone weights limited: the conversion does those itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <assimp/Importer.hpp>

#include "tools/nimbet_import/model_limits.h"

struct aiScene;

// The refusal of a file whose meshes hold no triangles, only points and lines, or no mesh at all.
inline constexpr std::string_view kNothingDrawable = "nothing drawable (no mesh with triangles)";

struct AssimpScene {
  std::unique_ptr<Assimp::Importer> importer;  // owns the scene
  const aiScene* scene = nullptr;              // null when `error` says why
  std::string error;                           // one line
};

// Whether assimp has a reader for files ending in ".extension" (lower case, no dot).
bool AssimpReadsExtension(std::string_view extension);

// `fileName` is the name assimp sees the bytes under, its extension choosing the reader;
// `bytes` must outlive the result. Files the model names are read from `folder`.
AssimpScene ImportWithAssimp(std::span<const std::uint8_t> bytes, const std::string& fileName,
                             const std::filesystem::path& folder, const ModelLimits& limits);
