/*
 * Tests one pixel of a bottom-up BGRA image for non-zero alpha, to tell whether the layered window
 * shows anything at a point.
 */
#include "render/layered_pixels.h"

#include <cstddef>

bool ShowsPixelAt(std::span<const std::uint8_t> image, int width, int height, int x, int y) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return false;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (image.size() < 4 * pixels) return false;
  // Rows run bottom first, so y is flipped: with height 100, y = 0 reads row 99.
  const std::size_t row = static_cast<std::size_t>(height - 1 - y);
  const std::size_t pixel = row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  return image[4 * pixel + 3] != 0;
}
