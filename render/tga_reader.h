// Decodes Truevision TGA images into the pixels the texture upload takes: premultiplied R, G, B, A
// bytes, bottom row first. The image owns its pixels; nothing points into the bytes it came from.
// Files come from anyone, so every size, count and index is checked: a bad file gives no image.
// A file that ends before its last pixel still gives one: the bytes it lacks read as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct TgaImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width × height values laid out like TEXTURE's (0xAABBGGRR, so R, G, B, A in memory), colour
  // premultiplied by alpha, row 0 at the bottom of the picture.
  std::vector<std::uint32_t> pixels;
};

// Neither side may exceed this: larger textures are no use to the mascot, and the cap bounds what
// any header can make the reader allocate, even with no pixel data behind it: 8192 × 8192 pixels
// of 4 bytes, 256 MiB.
inline constexpr std::int32_t kTgaMaxSide = 8192;

// The decoded image, or none when the bytes are not a TGA this reader takes. The output is always
// four bytes a pixel; requestedBytesPerPixel only has to be below 5, as the caller's contract.
std::optional<TgaImage> ReadTga(std::span<const std::uint8_t> bytes,
                                int requestedBytesPerPixel = 4);

// ReadTga of a file's contents; none when the file cannot be opened or read.
std::optional<TgaImage> ReadTgaFile(const std::string& fileName, int requestedBytesPerPixel = 4);
