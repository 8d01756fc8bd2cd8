/*
 * Turns each used source image into a texture file. Decode yields RGBA rows, either from encoded
 * bytes through stb_image or from raw texels. Resized brings the sides to powers of two. TextureOf
 * copies the pixels into an Image with a TGA layout chosen from its alpha. ConvertTextures drives
 * this for each image, reports each failure, and numbers the output files in the order they
 * succeed.
 */
#include "tools/nimbet_import/texture_conversion.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// Sides and pixel counts the importer decodes at most: 256 MiB of pixels, checked from the
// image's header before anything is decoded, since an image's file is small beside what its
// header may ask for.
constexpr std::int64_t kMaxDecodedSide = 16384;
// 2^26 pixels is 67,108,864. This lets 8192 x 8192 through, but not 16384 x 16384 (2^28), even
// though each of its sides is within kMaxDecodedSide.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 26;
constexpr std::int32_t kMaxTextureSide = 1024;

struct Rgba {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bytes;  // four per pixel, rows from the top
};

struct Decoded {
  std::optional<Rgba> image;
  std::string problem;
};

// An empty result means the size is acceptable. The product is taken in 64 bits, so two sides of
// up to 16384 cannot overflow it.
std::string SizeProblem(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1) return "it has no pixels";
  if (width > kMaxDecodedSide || height > kMaxDecodedSide || width * height > kMaxDecodedPixels) {
    return "it is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the importer decodes";
  }
  return {};
}

Decoded DecodeEncoded(const std::vector<std::uint8_t>& encoded) {
  if (encoded.size() > static_cast<std::size_t>(INT_MAX)) return {{}, "its file is too large"};
  const int length = static_cast<int>(encoded.size());
  int width = 0, height = 0, channels = 0;
  // stbi_info_from_memory reads only the header, so the size is checked before any pixel memory is
  // allocated.
  if (stbi_info_from_memory(encoded.data(), length, &width, &height, &channels) == 0) {
    return {{}, std::string("it cannot be decoded (") + stbi_failure_reason() + ")"};
  }
  if (std::string problem = SizeProblem(width, height); !problem.empty()) return {{}, problem};
  // Asking for 4 channels makes stb_image expand grey, grey-alpha and RGB sources to RGBA. The
  // unique_ptr frees the buffer on every return.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(encoded.data(), length, &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) return {{}, std::string("it cannot be decoded (") + stbi_failure_reason() + ")"};
  Rgba image{width, height, {}};
  image.bytes.assign(pixels.get(), pixels.get() + std::size_t{4} * static_cast<std::size_t>(width) *
                                                      static_cast<std::size_t>(height));
  return {std::move(image), {}};
}

Decoded Decode(const SourceImage& source) {
  // Encoded bytes win when both are present; raw texels are read only when `encoded` is empty.
  if (!source.encoded.empty()) return DecodeEncoded(source.encoded);
  if (std::string problem = SizeProblem(source.width, source.height); !problem.empty()) {
    return {{}, problem};
  }
  const std::size_t bytes = std::size_t{4} * static_cast<std::size_t>(source.width) *
                            static_cast<std::size_t>(source.height);
  // A 2 x 3 image, for example, must hold exactly 24 bytes.
  if (source.rgba.size() != bytes) return {{}, "its pixels do not fill its size"};
  return {Rgba{source.width, source.height, source.rgba}, {}};
}

// The largest power of two not above the side, and not above the largest texture.
std::int32_t TextureSide(std::int32_t side) {
  std::int32_t power = 1;
  while (power * 2 <= std::min(side, kMaxTextureSide)) power *= 2;
  return power;
}

std::optional<Rgba> Resized(Rgba image) {
  const std::int32_t width = TextureSide(image.width);
  const std::int32_t height = TextureSide(image.height);
  if (width == image.width && height == image.height) return image;
  Rgba resized{width, height,
               std::vector<std::uint8_t>(std::size_t{4} * static_cast<std::size_t>(width) *
                                         static_cast<std::size_t>(height))};
  constexpr int kChannels = 4;
  constexpr int kAlphaChannel = 3;
  // The colour channels are filtered in sRGB, and channel 3 is named as alpha. A stride of 0 means
  // the rows are tightly packed. A failure returns nothing, which the caller reports as an image
  // that cannot be resized.
  if (stbir_resize_uint8_srgb(image.bytes.data(), image.width, image.height, 0,
                              resized.bytes.data(), width, height, 0, kChannels, kAlphaChannel,
                              0) == 0) {
    return std::nullopt;
  }
  return resized;
}

TextureFile TextureOf(const Rgba& image, bool keepsAlpha, std::string fileName) {
  Image painted(image.width, image.height, Colour{});
  bool seeThrough = false;
  for (std::size_t i = 0; i < painted.pixels.size(); ++i) {
    const std::uint8_t* rgba = &image.bytes[4 * i];
    // An image that no blended or masked material uses is made fully opaque, so it always takes
    // the 24-bit layout.
    const std::uint8_t alpha = keepsAlpha ? rgba[3] : std::uint8_t{255};
    painted.pixels[i] = {rgba[0], rgba[1], rgba[2], alpha};
    seeThrough = seeThrough || alpha != 255;
  }
  // Without alpha the file is a quarter smaller and the program reads no alpha it does not need.
  const TgaLayout layout = seeThrough ? TgaLayout::TrueColour32Rle : TgaLayout::TrueColour24;
  return {std::move(fileName), std::move(painted), layout};
}

}  // namespace

ConvertedTextures ConvertTextures(const SourceModel& source, std::span<const ImageUse> uses,
                                  ImportReport& report) {
  ConvertedTextures textures;
  // Sized for every image, so lookups by image index stay in range; skipped images keep an empty
  // name.
  textures.fileOfImage.resize(source.images.size());
  for (std::size_t index = 0; index < source.images.size() && index < uses.size(); ++index) {
    if (!uses[index].used) continue;
    const SourceImage& image = source.images[index];
    Decoded decoded = Decode(image);
    std::optional<Rgba> resized;
    if (decoded.image) resized = Resized(std::move(*decoded.image));
    if (!resized) {
      report.dropped.push_back(
          "image \"" + image.source +
          "\": " + (decoded.problem.empty() ? "it cannot be resized" : decoded.problem) +
          "; its meshes are drawn without it");
      continue;
    }
    // Names count converted images only. If images 0 and 2 convert and image 1 fails, they become
    // tex0.tga and tex1.tga.
    std::string fileName = "tex" + std::to_string(textures.files.size()) + ".tga";
    textures.fileOfImage[index] = fileName;
    textures.files.push_back(TextureOf(*resized, uses[index].keepsAlpha, std::move(fileName)));
  }
  return textures;
}
