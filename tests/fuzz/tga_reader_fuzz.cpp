// Feeds arbitrary bytes to the TGA reader and checks what any image it returns promises: one
// pixel per cell of a size within the cap, and colour premultiplied, so never above its alpha.
#include <cstddef>
#include <cstdint>
#include <span>

#include "render/tga_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const auto image = ReadTga(std::span<const std::uint8_t>(bytes, size));
  if (!image) return 0;
  if (image->width < 1 || image->width > kTgaMaxSide || image->height < 1 ||
      image->height > kTgaMaxSide ||
      image->pixels.size() !=
          static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) {
    __builtin_trap();
  }
  for (const std::uint32_t pixel : image->pixels) {
    const std::uint32_t alpha = pixel >> 24;
    if ((pixel & 0xFF) > alpha || ((pixel >> 8) & 0xFF) > alpha || ((pixel >> 16) & 0xFF) > alpha) {
      __builtin_trap();
    }
  }
  return 0;
}
