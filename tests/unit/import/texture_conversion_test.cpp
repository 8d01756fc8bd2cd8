/*
 * Tests ConvertTextures, which turns a model's images, given as raw RGBA or as encoded files, into
 * TGA texture files, and then tests the same path through BuildRig. RawImage makes an image of one
 * colour, RedTopPng encodes a PNG in memory with stb_image_write, and Convert gives every image
 * the same ImageUse. The cases cover resizing sides to powers of two, row order after decoding,
 * alpha and TGA layout, dropping unusable images with a reason in the report, and how drawn meshes
 * name their texture and count v.
 */
#include "tools/nimbet_import/texture_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <stb/stb_image_write.h>

#include "tests/unit/import/rig_test_models.h"

namespace {

SourceImage RawImage(std::int32_t width, std::int32_t height, std::uint8_t alpha = 255) {
  SourceImage image;
  image.source = "raw";
  image.width = width;
  image.height = height;
  for (std::int32_t i = 0; i < width * height; ++i)
    image.rgba.insert(image.rgba.end(), {10, 20, 30, alpha});
  return image;
}

// stb's write callback: it appends each chunk to the byte vector passed as context.
void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                static_cast<std::uint8_t*>(data) + size);
}

// A 4 × 4 PNG, red along its top row and blue below.
std::vector<std::uint8_t> RedTopPng() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(y == 0 ? 255 : 0), 0,
                                   static_cast<std::uint8_t>(y == 0 ? 0 : 255), 255});
    }
  }
  std::vector<std::uint8_t> png;
  // Four RGBA components per pixel, and a row stride of 16 bytes, that is 4 pixels × 4 bytes.
  stbi_write_png_to_func(AppendBytes, &png, 4, 4, 4, pixels.data(), 16);
  return png;
}

ConvertedTextures Convert(const std::vector<SourceImage>& images, bool keepsAlpha,
                          ImportReport& report) {
  SourceModel source;
  source.images = images;
  // Every image gets the same use, built from true and keepsAlpha.
  const std::vector<ImageUse> uses(images.size(), ImageUse{true, keepsAlpha});
  return ConvertTextures(source, uses, report);
}

struct SideCase {
  std::int32_t width, height;
  std::int32_t textureWidth, textureHeight;
};

class TextureSideTest : public testing::TestWithParam<SideCase> {};

// Each side becomes the largest power of two it holds, at most 1024.
TEST_P(TextureSideTest, SidesBecomePowersOfTwoOfAtMost1024) {
  ImportReport report;
  const ConvertedTextures textures =
      Convert({RawImage(GetParam().width, GetParam().height)}, false, report);
  ASSERT_EQ(textures.files.size(), 1u);
  EXPECT_EQ(textures.files[0].fileName, "tex0.tga");
  EXPECT_EQ(textures.fileOfImage, std::vector<std::string>{"tex0.tga"});
  EXPECT_EQ(textures.files[0].image.width, GetParam().textureWidth);
  EXPECT_EQ(textures.files[0].image.height, GetParam().textureHeight);
  // A uniform image keeps its colour through resizing; alpha 255 here because no alpha is kept.
  EXPECT_EQ(textures.files[0].image.At(0, 0), (Pixel{10, 20, 30, 255}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextureSideTest,
                         testing::Values(SideCase{300, 200, 256, 128}, SideCase{1, 1, 1, 1},
                                         SideCase{64, 64, 64, 64}, SideCase{2048, 3, 1024, 2},
                                         SideCase{1500, 7, 1024, 4}));

TEST(TextureConversionTest, DecodedImagesKeepTheirTopRowOnTop) {
  SourceImage png;
  png.source = "red_top.png";
  png.encoded = RedTopPng();
  ImportReport report;
  const ConvertedTextures textures = Convert({png}, false, report);
  ASSERT_EQ(textures.files.size(), 1u);
  const Image& image = textures.files[0].image;
  // Row 0 of the converted image is the PNG's top row.
  EXPECT_EQ(image.At(2, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.At(2, 3), (Pixel{0, 0, 255, 255}));
}

// Only a material that shows through its image keeps the image's alpha, in a layout that holds it.
TEST(TextureConversionTest, AlphaStaysOnlyWhereAMaterialShowsThrough) {
  ImportReport report;
  // Without alpha, the alpha of 100 is forced to 255 and the file is 24-bit. With alpha, it keeps
  // 100 in a 32-bit RLE layout.
  const ConvertedTextures opaque = Convert({RawImage(2, 2, 100)}, false, report);
  EXPECT_EQ(opaque.files[0].image.At(1, 1).a, 255);
  EXPECT_EQ(opaque.files[0].layout, TgaLayout::TrueColour24);
  const ConvertedTextures seeThrough = Convert({RawImage(2, 2, 100)}, true, report);
  EXPECT_EQ(seeThrough.files[0].image.At(1, 1).a, 100);
  EXPECT_EQ(seeThrough.files[0].layout, TgaLayout::TrueColour32Rle);
}

// Images that cannot be used are left out, each with its reason; the others keep their order.
TEST(TextureConversionTest, UnusableImagesAreLeftOutWithTheirReason) {
  SourceImage garbage;
  garbage.source = "garbage.png";
  garbage.encoded = {1, 2, 3, 4, 5};
  SourceImage huge;
  huge.source = "huge.png";
  huge.encoded = RedTopPng();
  // The header's width and height, big-endian after the signature and the chunk's head.
  for (const std::size_t at : {16u, 20u}) {
    huge.encoded[at] = 0;
    huge.encoded[at + 1] = 0;
    huge.encoded[at + 2] = 0x27;  // 10000
    huge.encoded[at + 3] = 0x10;
  }
  SourceImage truncated = RawImage(4, 4);
  truncated.source = "short";
  // 10 bytes where a 4 × 4 image needs 64.
  truncated.rgba.resize(10);
  ImportReport report;
  const ConvertedTextures textures =
      Convert({garbage, RawImage(2, 2), huge, truncated, RawImage(4, 4)}, false, report);
  // Dropped images map to an empty name, and file numbering counts only the images that were
  // converted.
  EXPECT_EQ(textures.fileOfImage, (std::vector<std::string>{"", "tex0.tga", "", "", "tex1.tga"}));
  ASSERT_EQ(report.dropped.size(), 3u);
  EXPECT_NE(report.dropped[0].find("garbage.png"), std::string::npos);
  EXPECT_NE(report.dropped[1].find("10000 x 10000"), std::string::npos);
  EXPECT_NE(report.dropped[2].find("do not fill"), std::string::npos);
}

// Through the whole rig: an image nothing shows is not converted, a mesh whose image is unusable
// is drawn untextured, and the texture's top row is where the scene counts v = 1.
TEST(TextureConversionTest, MeshesNameTheirTextureWithRowsCountedFromTheBottom) {
  SourceModel source = StripSource();
  // Only image 1 is shown by a material, so only it is converted, and as the first file it is
  // named tex0.tga.
  source.images = {RawImage(8, 8), RawImage(8, 8)};
  source.materials.emplace_back().image = 1;
  source.meshes[0].material = 0;
  BuiltRig built = BuildForTest(source);
  const MESH& strip = *DrawnMeshes(built.rig).front();
  EXPECT_EQ(strip.textureName, "tex0.tga");
  ASSERT_EQ(built.rig.textures.size(), 1u);
  for (std::size_t i = 0; i < strip.positions.size(); ++i) {
    // Exact comparison works because the strip is scaled to span the floor to kFloorHeight +
    // kCharacterHeight. Its source top row had v = 0, so the import flips v.
    const bool top = strip.positions[i].rest.y == kFloorHeight + kCharacterHeight;
    const bool bottom = strip.positions[i].rest.y == kFloorHeight;
    if (top) {
      EXPECT_EQ(strip.uvs[i].v, 1.0);
    }
    if (bottom) {
      EXPECT_EQ(strip.uvs[i].v, 0.0);
    }
  }

  // A single byte cannot be decoded, so the material's image is dropped and no texture is left.
  source.images[1].encoded = {0};
  built = BuildForTest(source);
  EXPECT_TRUE(DrawnMeshes(built.rig).front()->textureName.empty());
  EXPECT_TRUE(built.rig.textures.empty());
  EXPECT_EQ(built.report.textures, 0);
}

}  // namespace
