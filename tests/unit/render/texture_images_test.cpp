/*
 * Tests the texture helpers: taking the file part of a texture name, rounding sizes up to powers
 * of two, rescaling 32-bit images, and finding a texture's pixels. A TGA file at the name's file
 * part is preferred over the model's embedded record, and it also replaces that record's size and
 * pixels. A file at the whole name is used when neither a file at the file part nor a record with
 * pixels is there. The image FindTextureImage returns borrows its pixels from the record or from
 * the caller's fileImage.
 */
#include "render/texture_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/character_model.h"
#include "tests/unit/tools/temporary_folder.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

struct FileNameCase {
  const char* name;
  const char* fileName;
};

class TextureFileNames : public testing::TestWithParam<FileNameCase> {};

TEST_P(TextureFileNames, TakeThePartAfterTheLastForwardSlash) {
  EXPECT_EQ(TextureFileName(GetParam().name), GetParam().fileName);
}

// Only a forward slash after the first character splits the name. A leading slash is kept in
// "/skin.tga", a backslash does not split, and a trailing slash leaves an empty file name.
INSTANTIATE_TEST_SUITE_P(Names, TextureFileNames,
                         testing::Values(FileNameCase{"skin.tga", "skin.tga"},
                                         FileNameCase{"tex/skin.tga", "skin.tga"},
                                         FileNameCase{"a/b/c.tga", "c.tga"},
                                         FileNameCase{"/skin.tga", "/skin.tga"},
                                         FileNameCase{"tex\\skin.tga", "tex\\skin.tga"},
                                         FileNameCase{"tex/", ""}));

class PowersOfTwo : public testing::TestWithParam<std::pair<std::uint32_t, std::uint32_t>> {};

TEST_P(PowersOfTwo, AreTheSmallestNotBelowTheSize) {
  // Zero rounds up to 1, and a size that is already a power of two, such as 8192, comes back as
  // is, while 8193 goes to 16384.
  EXPECT_EQ(NextPowerOfTwo(GetParam().first), GetParam().second);
}

// A 100 × 60 image is uploaded as 128 × 64, a 64 × 64 one as it is.
INSTANTIATE_TEST_SUITE_P(Sizes, PowersOfTwo,
                         testing::Values(std::pair{0u, 1u}, std::pair{1u, 1u}, std::pair{2u, 2u},
                                         std::pair{3u, 4u}, std::pair{60u, 64u},
                                         std::pair{64u, 64u}, std::pair{100u, 128u},
                                         std::pair{8192u, 8192u}, std::pair{8193u, 16384u}));

// Multiplying by 0x01010101 copies the 8-bit level into all four bytes, so every channel, alpha
// included, holds the same value; Grey(64) is 0x40404040.
std::uint32_t Grey(std::uint32_t level) { return level * 0x01010101u; }

TEST(ScaleImage, GrowingBlendsNeighboursAndWrapsRoundLikeARepeatingTexture) {
  const Pixels source{Grey(0), Grey(255)};
  Pixels scaled;
  ScaleImage({2, 1, source}, 4, 1, scaled);
  // The expected values fit a blend of three quarters of the nearer source pixel and one quarter
  // of the farther one: 255 × 1/4 = 63.75 rounds to 64, and 255 × 3/4 = 191.25 rounds to 191. The
  // first output pixel reaches 64 only by taking its quarter from the last source pixel, and the
  // last one stays at 191 by taking a quarter of the first; that is where the wrap shows.
  EXPECT_EQ(scaled, (Pixels{Grey(64), Grey(64), Grey(191), Grey(191)}));
}

TEST(ScaleImage, ShrinkingAveragesWhatEachPixelCovers) {
  const Pixels source{0x00000000, 0x64646464, 0xC8C8C8C8, 0x28282828};  // 0, 100, 200, 40
  Pixels scaled;
  ScaleImage({4, 1, source}, 2, 1, scaled);
  // Each output pixel covers two source pixels here: (0 + 100) / 2 = 50 and (200 + 40) / 2 = 120,
  // in every channel, since all four bytes of each source pixel are equal.
  EXPECT_EQ(scaled, (Pixels{Grey(50), Grey(120)}));
}

TEST(ScaleImage, KeepsEachChannelApartAndAFlatImageFlat) {
  const Pixels source(3 * 5, 0x80FF4010u);
  Pixels scaled;
  ScaleImage({3, 5, source}, 4, 8, scaled);
  // Each channel holds a different value, so the image only stays flat if every channel is scaled
  // on its own. The size grows unevenly in both directions, 3 to 4 and 5 to 8.
  EXPECT_EQ(scaled, Pixels(4 * 8, 0x80FF4010u));
}

// Runs each test in a fresh working directory, where texture files are looked for.
class FindTextureImageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The old working directory is saved so TearDown can switch back; otherwise later tests would
    // run inside the temporary folder.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(TemporaryFolder());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // A 1 × 1 32-bit TGA of one opaque colour (R, G, B).
  static void WriteTga(const std::filesystem::path& path, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b) {
    // A bare name like "skin.tga" has an empty parent path, so "." is passed instead; a name like
    // "tex/skin.tga" gets its "tex" folder created first.
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    // The single pixel follows the header in B, G, R order, with alpha 255 last.
    const char bytes[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8,
                          static_cast<char>(b), static_cast<char>(g), static_cast<char>(r),
                          static_cast<char>(255)};
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the test reads it.
    std::ofstream(path, std::ios::binary).write(bytes, sizeof bytes);
  }

  // Builds a texture record with the given name, size and pixels and hands it to the model, which
  // owns it from then on.
  static void Embed(CharacterModel& model, const std::string& name, Pixels pixels, int width,
                    int height) {
    auto texture = std::make_unique<TEXTURE>();
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->pixels = std::move(pixels);
    model.AddTexture(std::move(texture));
  }

  CharacterModel model;
  // The returned image can point into this object's pixels when the texture comes from a file at
  // the whole name. It is a fixture member so it outlives the image taken from each call.
  std::optional<TgaImage> fileImage;

 private:
  std::filesystem::path previous_;
};

constexpr std::uint32_t kFileRed = 0xFF0000FF;  // R 255, G 0, B 0, A 255
// Under the same memory layout as kFileRed, this is blue 255 with alpha 255, so file pixels and
// embedded pixels are easy to tell apart.
constexpr std::uint32_t kEmbeddedBlue = 0xFFFF0000;

TEST_F(FindTextureImageTest, AFileBesideTheProgramWinsAndReplacesTheEmbeddedImage) {
  // The file is written under the file part only, while the record carries the folder prefix, so
  // it can only be found through the name's last part.
  WriteTga("skin.tga", 255, 0, 0);
  Embed(model, "tex/skin.tga", Pixels(4, kEmbeddedBlue), 2, 2);
  const auto image = FindTextureImage(model, "tex/skin.tga", fileImage);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(Pixels(image->pixels.begin(), image->pixels.end()), Pixels{kFileRed});
  // The record now holds the file's 1 × 1 image in place of the 2 × 2 blue one.
  const TEXTURE& record = *model.textures[0];
  EXPECT_EQ(record.width, 1);
  EXPECT_EQ(record.pixels, Pixels{kFileRed});
  EXPECT_EQ(image->pixels.data(), record.pixels.data());  // borrowed from the record
}

TEST_F(FindTextureImageTest, TheEmbeddedImageWithoutAFile) {
  Embed(model, "tex/skin.tga", Pixels(4, kEmbeddedBlue), 2, 2);
  // Neither "skin.tga" nor "tex/skin.tga" exists on disk, so the embedded 2 × 2 blue record is
  // used.
  const auto image = FindTextureImage(model, "tex/skin.tga", fileImage);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(Pixels(image->pixels.begin(), image->pixels.end()), Pixels(4, kEmbeddedBlue));
}

TEST_F(FindTextureImageTest, AFileAtTheWholeNameLast) {
  // Only the whole path exists on disk and the record is empty, so the file at "tex/skin.tga" is
  // the one source left.
  WriteTga("tex/skin.tga", 255, 0, 0);
  Embed(model, "tex/skin.tga", {}, 0, 0);  // a record without pixels does not count
  const auto image = FindTextureImage(model, "tex/skin.tga", fileImage);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(Pixels(image->pixels.begin(), image->pixels.end()), Pixels{kFileRed});
  ASSERT_TRUE(fileImage.has_value());
  // Here the pixels live in fileImage instead of in a record.
  EXPECT_EQ(image->pixels.data(), fileImage->pixels.data());
}

TEST_F(FindTextureImageTest, NoneWithoutAnySource) {
  // The only record has a different name, so it cannot match "tex/skin.tga".
  Embed(model, "other", Pixels(1, kEmbeddedBlue), 1, 1);
  WriteTga("broken.tga", 1, 2, 3);
  std::filesystem::resize_file("broken.tga", 10);  // a header cut short
  EXPECT_FALSE(FindTextureImage(model, "tex/skin.tga", fileImage).has_value());
  // A file that exists but cannot be read as a TGA gives no image, and nothing else named
  // "broken.tga" is there to fall back on.
  EXPECT_FALSE(FindTextureImage(model, "broken.tga", fileImage).has_value());
}

}  // namespace
