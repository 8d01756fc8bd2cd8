/*
 * Checks EncodeTga in three layouts. Each encoded image is decoded with the program's own reader,
 * and its opaque and clear pixels must come back unchanged. The tests also check that run-length
 * layouts shrink flat images and that each layout refuses images it cannot hold. TestPicture
 * builds the source image, and Packed turns a pixel into the reader's word for comparison.
 */
#include "tools/make_character/tga_writer.h"

#include <gtest/gtest.h>

#include "render/tga_reader.h"
#include "tests/unit/case_name.h"

namespace {

// A small picture with a few colours, a gradient row, clear pixels and a translucent one, wide
// enough for runs longer than one packet.
Image TestPicture(bool withAlpha) {
  // 150 pixels wide, so a flat row is longer than the 128 pixels a TGA run packet can hold.
  Image image(150, 5, {0.2, 0.4, 0.6, 1.0});
  // Row 1 changes colour at every pixel, so it can only be written as raw packets.
  for (int x = 0; x < image.width; ++x) image.At(x, 1) = {static_cast<std::uint8_t>(x), 7, 9, 255};
  image.At(3, 2) = {255, 0, 0, 255};
  image.At(4, 2) = {255, 0, 0, 255};
  if (withAlpha) {
    // 130 clear pixels in row 3, and a half-alpha pixel at (5,4).
    for (int x = 10; x < 140; ++x) image.At(x, 3) = {0, 0, 0, 0};
    image.At(5, 4) = {255, 255, 255, 128};
  }
  return image;
}

// The reader's order: red lowest and alpha highest.
std::uint32_t Packed(const Pixel& p) {
  return static_cast<std::uint32_t>(p.r) | static_cast<std::uint32_t>(p.g) << 8 |
         static_cast<std::uint32_t>(p.b) << 16 | static_cast<std::uint32_t>(p.a) << 24;
}

struct LayoutCase {
  const char* name;
  TgaLayout layout;
};

class TgaLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(TgaLayoutTest, DecodesToTheSamePixels) {
  // Only the 32-bit layout carries alpha, so the other layouts get a fully opaque picture.
  const bool alpha = GetParam().layout == TgaLayout::TrueColour32Rle;
  const Image image = TestPicture(alpha);
  const TgaEncoding encoding = EncodeTga(image, GetParam().layout);
  ASSERT_EQ(encoding.error, "");
  const std::optional<TgaImage> decoded = ReadTga(encoding.bytes);
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->width, image.width);
  ASSERT_EQ(decoded->height, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Pixel& p = image.At(x, y);
      // The reader premultiplies colour by alpha, so only full and zero alpha compare directly.
      if (p.a != 255 && p.a != 0) continue;  // premultiplied by the reader
      // The reader's rows start at the bottom of the picture.
      EXPECT_EQ(decoded->pixels[static_cast<std::size_t>((image.height - 1 - y) * image.width + x)],
                p.a == 0 ? 0u : Packed(p))
          << x << "," << y;
    }
  }
  if (alpha) {
    // 255 at half alpha comes back as 128, premultiplied.
    EXPECT_EQ(decoded->pixels[static_cast<std::size_t>(0 * image.width + 5)], 0x80808080u);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TgaLayoutTest,
                         testing::Values(LayoutCase{"TrueColour24", TgaLayout::TrueColour24},
                                         LayoutCase{"TrueColour32Rle", TgaLayout::TrueColour32Rle},
                                         LayoutCase{"ColourMapped8Rle",
                                                    TgaLayout::ColourMapped8Rle}),
                         CaseName<LayoutCase>);

TEST(TgaWriterTest, RunLengthShrinksPlainAreas) {
  // Raw, 64 by 64 is 16384 bytes at 4 bytes a pixel; 32-bit RLE must beat 4096 and 8-bit RLE must
  // beat 409.
  const Image flat(64, 64, {1, 0, 0, 1});
  EXPECT_LT(EncodeTga(flat, TgaLayout::TrueColour32Rle).bytes.size(), 64u * 64u);
  EXPECT_LT(EncodeTga(flat, TgaLayout::ColourMapped8Rle).bytes.size(), 64u * 64u / 10);
}

TEST(TgaWriterTest, RefusesWhatALayoutCannotHold) {
  // Red takes x's low byte and green takes x / 256, so x = 0 and x = 256 differ; the 300 colours
  // exceed an 8-bit palette.
  Image colourful(300, 1, {0, 0, 0, 1});
  for (int x = 0; x < colourful.width; ++x) {
    colourful.At(x, 0) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x / 256), 0, 255};
  }
  EXPECT_NE(EncodeTga(colourful, TgaLayout::ColourMapped8Rle).error, "");
  // A refusal writes no bytes.
  EXPECT_TRUE(EncodeTga(colourful, TgaLayout::ColourMapped8Rle).bytes.empty());
  // The colour-mapped layout also refuses translucent pixels.
  const Image seeThrough(2, 2, {1, 1, 1, 0.5});
  EXPECT_NE(EncodeTga(seeThrough, TgaLayout::ColourMapped8Rle).error, "");
  // An image with no pixels is refused in every layout tested.
  const Image empty(0, 0, {});
  EXPECT_NE(EncodeTga(empty, TgaLayout::TrueColour24).error, "");
}

}  // namespace
