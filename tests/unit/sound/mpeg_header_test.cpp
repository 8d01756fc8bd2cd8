/*
 * Tests ParseMpegHeader, which turns a four-byte MPEG audio frame header into an MpegLayer3Format
 * record, and MpegLayer3FormatBlock, which lays that record out as bytes. Each accepted header is
 * checked field by field against one table row. Each refused header must make the parse return
 * false. A final test compares the serialized block of one padded mono header byte for byte.
 */
#include "sound/mpeg_header.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/unit/case_name.h"

namespace {

// One accepted header and the fields that depend on it. Fields that are the same for every header
// are checked in the test body instead.
struct HeaderCase {
  const char* name;
  std::array<std::uint8_t, 4> header;
  std::uint16_t channels;
  std::uint32_t rate;
  // The bit rate in bytes a second: 128 kbit/s gives 128000 / 8 = 16000, and 320 kbit/s gives
  // 40000.
  std::uint32_t averageBytes;
  // For the MPEG-1 rows this is 144 × bit rate / sample rate, rounded down, plus one when padded.
  // For example, 144 × 128000 / 44100 = 417.96 gives 417, and 418 when padded; 48000 Hz gives 384,
  // and 320 kbit/s at 32000 Hz gives 1440.
  std::uint16_t blockSize;
  // 1 in every padded row and 2 in every unpadded one.
  std::uint32_t flags;
};

class MpegHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(MpegHeaderTest, FillsTheCodecFormat) {
  const HeaderCase& c = GetParam();
  MpegLayer3Format format;
  // ASSERT stops the test on a refused header, so the checks below never read an unfilled record.
  ASSERT_TRUE(ParseMpegHeader(c.header, format));
  // From here on, the values without `c.` are expected to be the same for every accepted header.
  EXPECT_EQ(format.wave.formatTag, 0x55);
  EXPECT_EQ(format.wave.channels, c.channels);
  EXPECT_EQ(format.wave.samplesPerSecond, c.rate);
  EXPECT_EQ(format.wave.averageBytesPerSecond, c.averageBytes);
  EXPECT_EQ(format.wave.blockAlign, 1);
  EXPECT_EQ(format.wave.bitsPerSample, 0);
  EXPECT_EQ(format.wave.extraSize, 12);
  EXPECT_EQ(format.id, 1);
  EXPECT_EQ(format.flags, c.flags);
  EXPECT_EQ(format.blockSize, c.blockSize);
  EXPECT_EQ(format.framesPerBlock, 1);
  EXPECT_EQ(format.codecDelay, 1393);
}

// Each row runs as its own test. In the last two rows there is no bit rate, so bytes a second and
// block size come out as 0, plus 1 for the padded forbidden-index header.
INSTANTIATE_TEST_SUITE_P(
    Headers, MpegHeaderTest,
    testing::Values(
        HeaderCase{"Mpeg1At128kAnd44100", {0xFF, 0xFB, 0x90, 0x00}, 2, 44100, 16000, 417, 2},
        HeaderCase{"Padded", {0xFF, 0xFB, 0x92, 0x00}, 2, 44100, 16000, 418, 1},
        HeaderCase{"Mono", {0xFF, 0xFB, 0x90, 0xC0}, 1, 44100, 16000, 417, 2},
        HeaderCase{"JointStereo", {0xFF, 0xFB, 0x90, 0x40}, 2, 44100, 16000, 417, 2},
        HeaderCase{"DualChannel", {0xFF, 0xFB, 0x90, 0x80}, 2, 44100, 16000, 417, 2},
        HeaderCase{"WithoutChecksum", {0xFF, 0xFA, 0x90, 0x00}, 2, 44100, 16000, 417, 2},
        HeaderCase{"Mpeg1At48000", {0xFF, 0xFB, 0x94, 0x00}, 2, 48000, 16000, 384, 2},
        HeaderCase{"Mpeg1At32000And320k", {0xFF, 0xFB, 0xE8, 0x00}, 2, 32000, 40000, 1440, 2},
        // MPEG-2 has its own bit-rate table: index 8 is 64 kbit/s.
        HeaderCase{"Mpeg2At22050Mono", {0xFF, 0xF3, 0x80, 0xC0}, 1, 22050, 8000, 417, 2},
        HeaderCase{"Mpeg2At24000", {0xFF, 0xF3, 0x84, 0x00}, 2, 24000, 8000, 384, 2},
        HeaderCase{"Mpeg2At16000Padded", {0xFF, 0xF3, 0x8A, 0x00}, 2, 16000, 8000, 577, 1},
        // Free format and the forbidden index carry no bit rate.
        HeaderCase{"FreeFormat", {0xFF, 0xFB, 0x00, 0x00}, 2, 44100, 0, 0, 2},
        HeaderCase{"ForbiddenBitRate", {0xFF, 0xFB, 0xF2, 0x00}, 2, 44100, 0, 1, 1}),
    CaseName<HeaderCase>);

struct RejectCase {
  const char* name;
  std::array<std::uint8_t, 4> header;
};

class MpegHeaderRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(MpegHeaderRejectTest, IsNotLayer3OfMpeg1Or2) {
  MpegLayer3Format format;
  EXPECT_FALSE(ParseMpegHeader(GetParam().header, format));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, MpegHeaderRejectTest,
    testing::Values(RejectCase{"NoSyncByte", {0xFE, 0xFB, 0x90, 0x00}},
                    RejectCase{"SyncBitsMissing", {0xFF, 0x1B, 0x90, 0x00}},
                    RejectCase{"Mpeg25", {0xFF, 0xE3, 0x90, 0x00}},
                    RejectCase{"ReservedVersion", {0xFF, 0xEB, 0x90, 0x00}},
                    RejectCase{"Layer2", {0xFF, 0xFD, 0x90, 0x00}},
                    RejectCase{"Layer1", {0xFF, 0xFF, 0x90, 0x00}},
                    RejectCase{"ReservedLayer", {0xFF, 0xF9, 0x90, 0x00}},
                    RejectCase{"SampleRateIndex3", {0xFF, 0xFB, 0x9C, 0x00}},
                    RejectCase{"Mpeg2SampleRateIndex3", {0xFF, 0xF3, 0x8C, 0x00}},
                    RejectCase{"Id3Marker", {'I', 'D', '3', 0x04}}),
    CaseName<RejectCase>);

// The block holds 30 bytes: an 18-byte wave header (2+2+4+4+2+2+2) followed by the 12 extra bytes
// the header announces (2+4+2+2+2). Every field is little-endian.
TEST(MpegLayer3FormatBlockTest, LaysTheFieldsOutInTheirStandardOrder) {
  MpegLayer3Format format;
  ASSERT_TRUE(ParseMpegHeader(std::array<std::uint8_t, 4>{0xFF, 0xFB, 0x92, 0xC0}, format));
  const std::vector<std::uint8_t> expected = {
      0x55, 0x00,              // tag
      0x01, 0x00,              // channels
      0x44, 0xAC, 0x00, 0x00,  // 44100 samples a second
      0x80, 0x3E, 0x00, 0x00,  // 16000 bytes a second
      0x01, 0x00,              // block align
      0x00, 0x00,              // bits a sample
      0x0C, 0x00,              // 12 extra bytes
      0x01, 0x00,              // id
      0x01, 0x00, 0x00, 0x00,  // padded
      0xA2, 0x01,              // block size 418
      0x01, 0x00,              // frames a block
      0x71, 0x05};             // codec delay 1393
  // Comparing whole vectors also fails on any difference in length.
  EXPECT_EQ(MpegLayer3FormatBlock(format), expected);
}

}  // namespace
