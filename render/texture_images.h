// The images behind the model's texture names: which source gives each one its pixels (a TGA file
// beside the program, the scene's embedded image, or a TGA file at the full name), and the
// power-of-two copy that the texture upload takes. No GL here; the upload is
// render/texture_upload_win32.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/tga_reader.h"

class CharacterModel;

// Pixels as TEXTURE and TgaImage hold them (bytes R, G, B, A; row 0 first), borrowed.
struct ImageView {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::span<const std::uint32_t> pixels;
};

// The part of the name after its last "/"; the whole name when no "/" follows its first
// character. Only the forward slash separates path components here.
std::string_view TextureFileName(std::string_view name);

// The image for one texture name, tried in this order:
//  1. a TGA file named by TextureFileName(name), in the working directory: when the scene embeds
//     an image of that name too, the file's pixels replace the embedded ones;
//  2. the embedded image named exactly `name`;
//  3. a TGA file at the whole name.
// The view borrows the model's record, or `fileImage` when the pixels came from a file that no
// record keeps. None when no source has pixels.
std::optional<ImageView> FindTextureImage(CharacterModel& model, const std::string& name,
                                          std::optional<TgaImage>& fileImage);

// The smallest power of two not below `size` (1 for 0 and 1).
std::uint32_t NextPowerOfTwo(std::uint32_t size);

// The image resampled to width × height with a box filter that wraps round the edges like a
// repeating texture: each output pixel is the area-weighted mean of the source pixels its
// footprint covers (one source pixel wide where the image grows). `scaled` is resized to fit.
void ScaleImage(const ImageView& source, std::int32_t width, std::int32_t height,
                std::vector<std::uint32_t>& scaled);
