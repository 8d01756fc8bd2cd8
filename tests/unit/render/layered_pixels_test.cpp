#include "render/layered_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 3 × 2 image, bottom row first: only the top-left pixel and the bottom-right one show.
std::vector<std::uint8_t> TwoCorners() {
  std::vector<std::uint8_t> image(3 * 2 * 4, 0);
  image[(0 * 3 + 2) * 4 + 3] = 255;  // bottom row, x = 2
  image[(1 * 3 + 0) * 4 + 3] = 1;    // top row, x = 0
  image[(1 * 3 + 1) * 4 + 0] = 255;  // top row, x = 1: colour without alpha shows nothing
  return image;
}

TEST(ShowsPixelAt, ReadsTheAlphaOfBottomUpRows) {
  const std::vector<std::uint8_t> image = TwoCorners();
  const struct {
    int x, y;
    bool shows;
  } cases[] = {
      {0, 0, true},  {1, 0, false}, {2, 0, false},  // top row
      {0, 1, false}, {1, 1, false}, {2, 1, true},   // bottom row
      {-1, 0, false}, {3, 0, false}, {0, -1, false}, {0, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowsPixelAt(image, 3, 2, c.x, c.y), c.shows) << c.x << "," << c.y;
  }
}

TEST(ShowsPixelAt, AnImageShorterThanItsSizeShowsNothing) {
  const std::vector<std::uint8_t> image = TwoCorners();
  EXPECT_FALSE(ShowsPixelAt(image, 3, 3, 0, 1));
  EXPECT_FALSE(ShowsPixelAt({}, 3, 2, 0, 0));
  EXPECT_FALSE(ShowsPixelAt(image, 0, 0, 0, 0));
}

}  // namespace
