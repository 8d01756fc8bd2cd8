// The model's images as the character's texture files: decoded (PNG, JPEG and what else
// stb_image reads), resized to sides that are powers of two of at most 1024, which every OpenGL
// the program may meet draws, and kept as images the folder writer stores as TGA files.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/source_model.h"

// How the meshes use an image: not at all (it is left out), and whether any of them shows
// through it (an alpha-blended or masked material). Only those keep the image's alpha: an opaque
// material ignores it.
struct ImageUse {
  bool used = false;
  bool keepsAlpha = false;
};

struct ConvertedTextures {
  std::vector<std::string> fileOfImage;  // per source image: its file's name, "" for none
  std::vector<TextureFile> files;        // named "tex0.tga", "tex1.tga", ...
};

// `uses` holds one entry per source image. An image that cannot be decoded, or is larger than
// the importer decodes, is left out with a line in the report: its meshes are drawn untextured.
ConvertedTextures ConvertTextures(const SourceModel& source, std::span<const ImageUse> uses,
                                  ImportReport& report);
