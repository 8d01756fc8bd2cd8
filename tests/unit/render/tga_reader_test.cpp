/*
 * Tests ReadTga, which decodes TGA bytes into 32-bit pixels whose memory bytes are R, G, B, A,
 * with colour premultiplied by alpha and row 0 at the bottom. Each case builds its file with
 * Tga::Build, runs ReadTga and compares pixel bytes through PixelBytes. The parameterised suites
 * cover pixel kinds and depths, run-length packets, the four origins, input that ends early, and
 * headers that must be refused. ReadTgaFile is checked on a file on disk and on a missing one.
 */
#include "render/tga_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// A TGA file put together field by field, so each case shows exactly what the reader is given.
struct Tga {
  // Image types as used here: 1 is colour-mapped, 2 true colour, 3 grey, and those values plus 8
  // (9, 10, 11) use run-length packets. The defaults make a 1 × 1 uncompressed 24-bit true-colour
  // file.
  std::uint8_t imageType = 2;
  std::uint8_t mapType = 0;
  // Pixel indices count from this first entry, so with mapFirst 5 the index 6 picks the second
  // entry.
  std::uint16_t mapFirst = 0;
  std::uint16_t mapLength = 0;
  // Entries of 15, 16, 24 and 32 bits decode in the cases below; 8 is refused.
  std::uint8_t mapEntryBits = 0;
  std::uint16_t width = 1;
  std::uint16_t height = 1;
  // Bits per pixel value, or per index in a mapped image, where both 8-bit and 16-bit indices
  // occur below.
  std::uint8_t depth = 24;
  // The low four bits give the number of alpha bits; 0x10 stores rows right to left and 0x20
  // stores the top row first, as the origin cases show.
  std::uint8_t descriptor = 0;
  // Its length goes into the first header byte, so a case can claim a longer id than follows by
  // patching that byte.
  Bytes id{};
  Bytes map{};
  // Pixel values or run-length packets, handed to the reader unchanged, so cases may leave it
  // short or add trailing bytes.
  Bytes data{};

  // Writes the 18-byte header, then the id, map and data, with multi-byte fields little-endian.
  // The offsets the reject cases patch follow from this order: byte 0 is the id length, byte 2 the
  // image type and byte 7 the map entry bits.
  Bytes Build() const {
    Bytes bytes = {static_cast<std::uint8_t>(id.size()), mapType, imageType};
    const auto put16 = [&bytes](std::uint16_t value) {
      bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    put16(mapFirst);
    put16(mapLength);
    bytes.push_back(mapEntryBits);
    // The x and y origin fields are left at zero.
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    bytes.push_back(depth);
    bytes.push_back(descriptor);
    bytes.insert(bytes.end(), id.begin(), id.end());
    bytes.insert(bytes.end(), map.begin(), map.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
  }
};

// The image's pixels as the bytes the texture upload reads from memory.
std::vector<Rgba> PixelBytes(const TgaImage& image) {
  // Takes four bytes for each stored pixel, so the expectations see the bytes in memory order
  // rather than the value of a 32-bit word.
  std::vector<Rgba> pixels(image.pixels.size());
  std::memcpy(pixels.data(), image.pixels.data(), pixels.size() * sizeof(Rgba));
  return pixels;
}

// Names each parameterised case after its `name` field.
template <typename Case>
std::string NameOf(const testing::TestParamInfo<Case>& testCase) {
  // The case names contain only letters and digits, which gtest requires of parameter names.
  return testCase.param.name;
}

// Failure messages name the case instead of dumping its bytes.
template <typename Case>
void PrintCase(const Case& testCase, std::ostream* stream) {
  *stream << testCase.name;
}

struct VariantCase {
  const char* name;
  Tga file;
  std::vector<Rgba> expected;  // row 0 (bottom) first
};

// There is one PrintTo per case struct, since gtest looks the overload up by the parameter's type.
void PrintTo(const VariantCase& testCase, std::ostream* stream) { PrintCase(testCase, stream); }

class ReadTgaVariants : public testing::TestWithParam<VariantCase> {};

TEST_P(ReadTgaVariants, DecodesToPremultipliedRgba) {
  const VariantCase& variant = GetParam();
  // In RunLengthTrueColour, header 0x81 has its top bit set, so the next value repeats 0x01 + 1 =
  // 2 times; 0x00 is a raw packet of 0 + 1 = 1 value. That gives two pixels of R 3, G 2, B 1 and
  // then one of R 6, G 5, B 4.
  const auto image = ReadTga(variant.file.Build());
  // In UncompressedValueCutShort the second value has only the bytes 4 and 5, so its red byte
  // reads 0 and it becomes R 0, G 5, B 4. The third pixel has no bytes at all and comes out opaque
  // black.
  ASSERT_TRUE(image.has_value());
  // A result with width and height swapped would fail here even when the pixel count matches.
  EXPECT_EQ(image->width, variant.file.width);
  EXPECT_EQ(image->height, variant.file.height);
  // In MappedFromFirstIndex, indices 6 and 5 minus mapFirst 5 give entries 1 and 0, so the bytes
  // 4, 5, 6 come out first as R 6, G 5, B 4. In RunPastTheLastPixelIsCut, packet 0x84 asks for
  // five copies, of which only the image's two pixels are filled.
  EXPECT_EQ(PixelBytes(*image), variant.expected);
}

// Stored pixels are B, G, R (, A) little-endian; expectations are R, G, B, A.
INSTANTIATE_TEST_SUITE_P(
    Variants, ReadTgaVariants,
    testing::Values(
        VariantCase{"TrueColour24",
                    {.width = 2, .data = {0x10, 0x20, 0x30, 0xFF, 0x00, 0x80}},
                    {{0x30, 0x20, 0x10, 255}, {0x80, 0x00, 0xFF, 255}}},
        // A = 128, R = 255 stores 128; A = 147, B = 85 stores 48 where (85 × 147) div 255 is 49.
        VariantCase{"TrueColour32WithAlpha",
                    {.width = 3,
                     .depth = 32,
                     .descriptor = 8,
                     .data = {0, 0, 255, 128, 255, 255, 255, 0, 85, 0, 0, 147}},
                    {{128, 0, 0, 128}, {0, 0, 0, 0}, {0, 0, 48, 147}}},
        VariantCase{"TrueColour32WithoutAlphaBitsIsOpaque",
                    {.depth = 32, .data = {1, 2, 3, 0}},
                    {{3, 2, 1, 255}}},
        // 0x7C00 as 5-6-5 splits into R = 15, G = 32, which scale to 123 and 129.
        VariantCase{
            "Sixteen565",
            {.width = 4, .depth = 16, .data = {0xFF, 0xFF, 0x00, 0x7C, 0x41, 0x08, 0x1F, 0x00}},
            {{254, 254, 254, 255}, {123, 129, 0, 255}, {8, 8, 8, 255}, {0, 0, 254, 255}}},
        // One alpha bit selects 5-5-5; the alpha bit itself (0x8000) changes nothing.
        VariantCase{"Sixteen555",
                    {.width = 4,
                     .depth = 16,
                     .descriptor = 1,
                     .data = {0xFF, 0xFF, 0x00, 0x7C, 0x21, 0x04, 0x00, 0x80}},
                    {{254, 254, 254, 255}, {254, 0, 0, 255}, {8, 8, 8, 255}, {0, 0, 0, 255}}},
        VariantCase{"Fifteen",
                    {.width = 2, .depth = 15, .data = {0x00, 0x7C, 0xE0, 0x03}},
                    {{254, 0, 0, 255}, {0, 254, 0, 255}}},
        VariantCase{"GreyIsTransparentBlack",
                    {.imageType = 3, .width = 3, .depth = 8, .data = {0x00, 0x80, 0xFF}},
                    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        VariantCase{"Mapped24",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapLength = 3,
                     .mapEntryBits = 24,
                     .width = 3,
                     .depth = 8,
                     .map = {1, 2, 3, 0x10, 0x20, 0x30, 0xFF, 0xFE, 0xFD},
                     .data = {2, 0, 1}},
                    {{0xFD, 0xFE, 0xFF, 255}, {3, 2, 1, 255}, {0x30, 0x20, 0x10, 255}}},
        // The entry size, not the 8-bit index, decides the colour conversion.
        VariantCase{"Mapped565",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapLength = 2,
                     .mapEntryBits = 16,
                     .width = 2,
                     .depth = 8,
                     .map = {0x00, 0xF8, 0xE0, 0x07},
                     .data = {1, 0}},
                    {{0, 254, 0, 255}, {254, 0, 0, 255}}},
        VariantCase{"Mapped15",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapLength = 1,
                     .mapEntryBits = 15,
                     .depth = 8,
                     .map = {0x1F, 0x00},
                     .data = {0}},
                    {{0, 0, 254, 255}}},
        VariantCase{"Mapped32WithAlpha",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapLength = 2,
                     .mapEntryBits = 32,
                     .width = 2,
                     .depth = 8,
                     .descriptor = 8,
                     .map = {0, 0, 255, 128, 0, 255, 0, 255},
                     .data = {0, 1}},
                    {{128, 0, 0, 128}, {0, 255, 0, 255}}},
        VariantCase{"MappedFromFirstIndex",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapFirst = 5,
                     .mapLength = 2,
                     .mapEntryBits = 24,
                     .width = 2,
                     .depth = 8,
                     .map = {1, 2, 3, 4, 5, 6},
                     .data = {6, 5}},
                    {{6, 5, 4, 255}, {3, 2, 1, 255}}},
        VariantCase{"MappedSixteenBitIndices",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapLength = 2,
                     .mapEntryBits = 24,
                     .width = 2,
                     .depth = 16,
                     .map = {1, 2, 3, 4, 5, 6},
                     .data = {1, 0, 0, 0}},
                    {{6, 5, 4, 255}, {3, 2, 1, 255}}},
        VariantCase{"RunLengthTrueColour",
                    {.imageType = 10, .width = 3, .data = {0x81, 1, 2, 3, 0x00, 4, 5, 6}},
                    {{3, 2, 1, 255}, {3, 2, 1, 255}, {6, 5, 4, 255}}},
        VariantCase{"RunLengthSixteen",
                    {.imageType = 10, .width = 2, .depth = 16, .data = {0x81, 0xFF, 0xFF}},
                    {{254, 254, 254, 255}, {254, 254, 254, 255}}},
        VariantCase{"RunLengthMapped",
                    {.imageType = 9,
                     .mapType = 1,
                     .mapLength = 2,
                     .mapEntryBits = 24,
                     .width = 3,
                     .depth = 8,
                     .map = {1, 2, 3, 4, 5, 6},
                     .data = {0x82, 1}},
                    {{6, 5, 4, 255}, {6, 5, 4, 255}, {6, 5, 4, 255}}},
        VariantCase{"RunLengthGrey",
                    {.imageType = 11, .width = 2, .depth = 8, .data = {0x01, 7, 9}},
                    {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        VariantCase{"RunPastTheLastPixelIsCut",
                    {.imageType = 10, .width = 2, .data = {0x84, 1, 2, 3}},
                    {{3, 2, 1, 255}, {3, 2, 1, 255}}},
        VariantCase{"RawPacketPastTheLastPixelIsCut",
                    {.imageType = 10, .width = 2, .data = {0x04, 1, 2, 3, 4, 5, 6}},
                    {{3, 2, 1, 255}, {6, 5, 4, 255}}},
        VariantCase{
            "IdFieldSkipped", {.id = {0xAA, 0xBB, 0xCC}, .data = {1, 2, 3}}, {{3, 2, 1, 255}}},
        // A TGA 2.0 footer, or any other trailer, follows the pixels and is not read.
        VariantCase{"TrailingBytesIgnored",
                    {.data = {1, 2, 3, 'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N'}},
                    {{3, 2, 1, 255}}}),
    NameOf<VariantCase>);

// Bytes past the end of the file read as 0: a value cut short keeps the bytes it has, the pixels
// after it show the colour of a zero value, and a missing run-length header reads as 1 (two raw
// pixels, both missing).
INSTANTIATE_TEST_SUITE_P(
    CutShort, ReadTgaVariants,
    testing::Values(
        VariantCase{"UncompressedValueCutShort",
                    {.width = 3, .data = {1, 2, 3, 4, 5}},
                    {{3, 2, 1, 255}, {0, 5, 4, 255}, {0, 0, 0, 255}}},
        VariantCase{"NoPixelDataAtAll", {.width = 2}, {{0, 0, 0, 255}, {0, 0, 0, 255}}},
        VariantCase{"ThirtyTwoBitsWithAlphaEndTransparent",
                    {.width = 2, .depth = 32, .descriptor = 8, .data = {0, 0, 255, 255}},
                    {{255, 0, 0, 255}, {0, 0, 0, 0}}},
        VariantCase{"MappedReadsEntryZero",
                    {.imageType = 1,
                     .mapType = 1,
                     .mapLength = 2,
                     .mapEntryBits = 24,
                     .width = 2,
                     .depth = 8,
                     .map = {1, 2, 3, 4, 5, 6},
                     .data = {1}},
                    {{6, 5, 4, 255}, {3, 2, 1, 255}}},
        VariantCase{"RunLengthEndsBeforeTheLastPixel",
                    {.imageType = 10, .width = 3, .data = {0x81, 1, 2, 3}},
                    {{3, 2, 1, 255}, {3, 2, 1, 255}, {0, 0, 0, 255}}},
        VariantCase{"RunValueCutShort",
                    {.imageType = 10, .width = 3, .data = {0x82, 1, 2}},
                    {{0, 2, 1, 255}, {0, 2, 1, 255}, {0, 2, 1, 255}}},
        VariantCase{"RawPacketCutShort",
                    {.imageType = 10, .width = 3, .data = {0x02, 1, 2, 3, 4, 5, 6}},
                    {{3, 2, 1, 255}, {6, 5, 4, 255}, {0, 0, 0, 255}}},
        // Missing pixels are the last in file order, which a top-left origin puts at the bottom.
        VariantCase{"TopLeftOriginLacksTheBottomRow",
                    {.width = 2, .height = 2, .descriptor = 0x20, .data = {1, 2, 3, 4, 5, 6}},
                    {{0, 0, 0, 255}, {0, 0, 0, 255}, {3, 2, 1, 255}, {6, 5, 4, 255}}}),
    NameOf<VariantCase>);

struct OriginCase {
  const char* name;
  std::uint8_t descriptor;
  // The red of each decoded pixel in memory order: bottom row first, each row left to right.
  std::vector<std::uint8_t> redByMemoryOrder;
};

void PrintTo(const OriginCase& testCase, std::ostream* stream) { PrintCase(testCase, stream); }

class ReadTgaOrigins : public testing::TestWithParam<OriginCase> {};

// A 3 × 2 picture whose k-th stored pixel has red 10 × (k + 1); not square, so a swapped width
// and height shows.
TEST_P(ReadTgaOrigins, RowZeroIsTheBottom) {
  Tga file{.width = 3, .height = 2, .descriptor = GetParam().descriptor};
  for (std::uint8_t k = 0; k < 6; ++k)
    file.data.insert(file.data.end(), {0, 0, static_cast<std::uint8_t>(10 * (k + 1))});
  const auto image = ReadTga(file.Build());
  ASSERT_TRUE(image.has_value());
  std::vector<std::uint8_t> red;
  for (const Rgba& pixel : PixelBytes(*image)) red.push_back(pixel[0]);
  EXPECT_EQ(red, GetParam().redByMemoryOrder);
}

// For BottomRight (0x10), each row is stored right to left, so the first stored pixel, 10, sits at
// the right end of the bottom row, which reads 30, 20, 10 in memory. For TopLeft (0x20), the
// file's first row is the top one, so the second stored row, 40, 50, 60, comes first in memory.
INSTANTIATE_TEST_SUITE_P(
    Origins, ReadTgaOrigins,
    testing::Values(OriginCase{"BottomLeft", 0x00, {10, 20, 30, 40, 50, 60}},
                    OriginCase{"BottomRight", 0x10, {30, 20, 10, 60, 50, 40}},
                    OriginCase{"TopLeft", 0x20, {40, 50, 60, 10, 20, 30}},
                    OriginCase{"TopRight", 0x30, {60, 50, 40, 30, 20, 10}},
                    // The interleave bits above the origin do not move pixels.
                    OriginCase{"TopLeftWithInterleaveBits", 0xE0, {40, 50, 60, 10, 20, 30}}),
    NameOf<OriginCase>);

TEST(ReadTga, RunsCrossRowsInFileOrder) {
  // Top-left origin: the run of four fills the top row and the first pixel of the bottom row.
  const Tga file{.imageType = 10,
                 .width = 3,
                 .height = 2,
                 .descriptor = 0x20,
                 .data = {0x83, 0, 0, 1, 0x01, 0, 0, 2, 0, 0, 3}};
  // Packet 0x83 repeats red 1 four times, and packet 0x01 is raw with two values, red 2 and 3. In
  // file order the top row is 1, 1, 1 and the bottom row 1, 2, 3, and memory puts the bottom row
  // first, giving 1, 2, 3, 1, 1, 1.
  const auto image = ReadTga(file.Build());
  ASSERT_TRUE(image.has_value());
  std::vector<std::uint8_t> red;
  for (const Rgba& pixel : PixelBytes(*image)) red.push_back(pixel[0]);
  EXPECT_EQ(red, (std::vector<std::uint8_t>{1, 2, 3, 1, 1, 1}));
}

TEST(ReadTga, TheSizeCapIsInclusive) {
  // One row exactly kTgaMaxSide wide, with all its bytes, is accepted; OverTheSizeCap is the same
  // file one pixel wider.
  Tga file{.imageType = 3, .width = kTgaMaxSide, .depth = 8};
  file.data.assign(kTgaMaxSide, 0);
  const auto image = ReadTga(file.Build());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(kTgaMaxSide));
}

// The largest header the cap allows, over a four-byte body: the whole picture is allocated and
// all but the first run is the zero value.
TEST(ReadTga, ATinyBodyUnderTheLargestHeaderFillsTheRestWithZero) {
  // 0xFF is a run packet of 0x7F + 1 = 128 copies, so only the first 128 pixels get the value,
  // while the image still has the full kTgaMaxSide × kTgaMaxSide pixels the header gives.
  const Tga file{.imageType = 10,
                 .width = kTgaMaxSide,
                 .height = kTgaMaxSide,
                 .data = {0xFF, 1, 2, 3}};
  const auto image = ReadTga(file.Build());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->pixels.size(),
            static_cast<std::size_t>(kTgaMaxSide) * static_cast<std::size_t>(kTgaMaxSide));
  constexpr std::uint32_t kRun = 0xFF010203u;          // R 3, G 2, B 1, opaque
  constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;  // a zero 24-bit value
  EXPECT_EQ(std::count(image->pixels.begin(), image->pixels.begin() + 128, kRun), 128);
  // The first pixel after the run, one in the middle and the last are checked, rather than every
  // pixel.
  for (const std::size_t missing : {std::size_t{128}, image->pixels.size() / 2,
                                    image->pixels.size() - 1}) {
    EXPECT_EQ(image->pixels[missing], kOpaqueBlack) << "pixel " << missing;
  }
}

// Takes the bytes by value and returns a copy with one byte replaced, so a shared file such as
// kMapped stays unchanged.
Bytes Patched(Bytes bytes, std::size_t offset, std::uint8_t value) {
  bytes[offset] = value;
  return bytes;
}

// Works on a copy in the same way: resizing to a smaller size drops the tail.
Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// A 1 × 1 mapped image over a two-entry 24-bit map. The reject cases change one byte of it or cut
// it short, so each refusal comes from that one change.
const Tga kMapped{.imageType = 1,
                  .mapType = 1,
                  .mapLength = 2,
                  .mapEntryBits = 24,
                  .depth = 8,
                  .map = {1, 2, 3, 4, 5, 6},
                  .data = {0}};

// A 16-bit index 0x8001 into a map long enough to hold it unsigned: read signed, it is outside.
Bytes SignedIndexFile() {
  // The index bytes 0x01, 0x80 are little-endian 0x8001 = 32769, one below the map length 0x8002 =
  // 32770; read as a signed 16-bit value they are −32767.
  Tga file{.imageType = 1,
           .mapType = 1,
           .mapLength = 0x8002,
           .mapEntryBits = 15,
           .depth = 16,
           .data = {0x01, 0x80}};
  // The 0x8002 entries of 15 bits take two bytes each, so the map is fully present and only the
  // index is under test.
  file.map.assign(0x8002 * 2, 0xFF);
  return file.Build();
}

// A picture `width` pixels wide over a map of two entries, for the indices 5 and 6.
Bytes MappedFromIndexFive(std::uint16_t width, Bytes data) {
  // With mapFirst 5, only indices 5 and 6 have entries. MapIndexBelowTheFirstEntry uses index 4,
  // and with width 2 and one data byte the second pixel, which the file lacks, reads as index 0.
  return Tga{.imageType = 1,
             .mapType = 1,
             .mapFirst = 5,
             .mapLength = 2,
             .mapEntryBits = 24,
             .width = width,
             .depth = 8,
             .map = {1, 2, 3, 4, 5, 6},
             .data = std::move(data)}
      .Build();
}

Bytes OverCapWithAllItsBytes() {
  // Width kTgaMaxSide + 1 with every data byte present, so the refusal comes from the size and not
  // from missing data.
  Tga file{.imageType = 3, .width = kTgaMaxSide + 1, .depth = 8};
  file.data.assign(kTgaMaxSide + 1, 0);
  return file.Build();
}

struct RejectCase {
  const char* name;
  Bytes bytes;
  // Passed as ReadTga's second argument; it is 4 in every case but FiveBytesAPixelRequested, which
  // asks for 5.
  int requestedBytesPerPixel = 4;
};

void PrintTo(const RejectCase& testCase, std::ostream* stream) { PrintCase(testCase, stream); }

class ReadTgaRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(ReadTgaRejects, GivesNoImage) {
  // Any image at all, even a partial one, fails the case.
  EXPECT_FALSE(ReadTga(GetParam().bytes, GetParam().requestedBytesPerPixel).has_value());
}

// The patched cases follow Build's byte order. HeaderShort keeps 17 of the 18 header bytes, and
// IdFieldPastTheEnd claims a 4-byte id over 3 data bytes. MapWithGrey and MapWithRunLengthGrey set
// byte 2 to 3 and 11, MapEntryOf8Bits sets byte 7, and MapCutShort keeps 5 of the 6 map bytes.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ReadTgaRejects,
    testing::Values(
        RejectCase{"Empty", {}},
        RejectCase{"HeaderShort", Truncated(Tga{.data = {1, 2, 3}}.Build(), 17)},
        RejectCase{"ZeroWidth", Tga{.width = 0, .data = {1, 2, 3}}.Build()},
        RejectCase{"ZeroHeight", Tga{.height = 0, .data = {1, 2, 3}}.Build()},
        RejectCase{"ImageType0", Tga{.imageType = 0, .data = {1, 2, 3}}.Build()},
        RejectCase{"ImageType4", Tga{.imageType = 4, .data = {1, 2, 3}}.Build()},
        RejectCase{"HuffmanImageType32", Tga{.imageType = 32, .data = {1, 2, 3}}.Build()},
        RejectCase{"IdFieldPastTheEnd", Patched(Tga{.data = {1, 2, 3}}.Build(), 0, 4)},
        RejectCase{"MapWithGrey", Patched(kMapped.Build(), 2, 3)},
        RejectCase{"MapWithRunLengthGrey", Patched(kMapped.Build(), 2, 11)},
        RejectCase{"MapEntryOf8Bits", Patched(kMapped.Build(), 7, 8)},
        RejectCase{"MapCutShort", Truncated(kMapped.Build(), 18 + 5)},
        RejectCase{"MapIndexPastTheMap", Tga{.imageType = 1,
                                             .mapType = 1,
                                             .mapLength = 2,
                                             .mapEntryBits = 24,
                                             .depth = 8,
                                             .map = {1, 2, 3, 4, 5, 6},
                                             .data = {2}}
                                             .Build()},
        RejectCase{"MapIndexBelowTheFirstEntry", MappedFromIndexFive(1, {4})},
        RejectCase{"SixteenBitIndexIsSigned", SignedIndexFile()},
        RejectCase{"OverTheSizeCap", OverCapWithAllItsBytes()},
        RejectCase{"HugeSizeTinyBody",
                   Tga{.width = 65535, .height = 65535, .data = {1, 2, 3}}.Build()},
        // The pixel the file lacks would read as index 0, which this map has no entry for.
        RejectCase{"CutShortWithoutAMapEntryForZero", MappedFromIndexFive(2, {5})},
        RejectCase{"PixelDeeperThan32Bits", Tga{.depth = 40, .data = {1, 2, 3, 4, 5}}.Build()},
        RejectCase{"FiveBytesAPixelRequested", Tga{.data = {1, 2, 3}}.Build(), 5}),
    NameOf<RejectCase>);

TEST(ReadTgaFile, ReadsTheFileAndRejectsAMissingOne) {
  const std::string path = testing::TempDir() + "tga_reader_test.tga";
  const Bytes bytes = Tga{.depth = 32, .descriptor = 8, .data = {0, 0, 255, 128}}.Build();
  {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  const auto image = ReadTgaFile(path);
  // The file is removed before the assertions, so it is gone even if one fails and the second
  // ReadTgaFile meets a missing file.
  std::remove(path.c_str());
  ASSERT_TRUE(image.has_value());
  // A stored pixel with B 0, G 0, R 255 and alpha 128 premultiplies to R 128.
  EXPECT_EQ(PixelBytes(*image), (std::vector<Rgba>{{128, 0, 0, 128}}));
  // The same path, now deleted, gives no image.
  EXPECT_FALSE(ReadTgaFile(path).has_value());
}

}  // namespace
