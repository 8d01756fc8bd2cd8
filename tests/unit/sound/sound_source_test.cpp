/*
 * Tests ReadSoundSource, which takes a whole file's bytes and gives either a SoundSource (a format
 * block, a data range and an mpeg flag) or an error text. RIFF WAVE files built with the byte
 * builders cover chunk walking, odd-size padding, RIFF sizes and format checks. Files that start
 * with ID3v2 tags cover skipping the tags with Id3v2TagsLength and building a format block from
 * the first MPEG frame header.
 */
#include "sound/sound_source.h"

#include <gtest/gtest.h>

#include "sound/wave_format.h"
#include "tests/unit/case_name.h"
#include "tests/unit/sound/sound_bytes.h"

namespace {

// Every accepted wave file carries these bytes as its data, so the data can be compared directly.
const Bytes kSamples = {1, 2, 3, 4, 5, 6, 7, 8};

struct WaveCase {
  const char* name;
  Bytes file;
  std::uint16_t tag;
  std::uint16_t channels;
  std::uint16_t bits;
  // A 16-byte body grows by the 2-byte extra-size field; longer bodies keep their own length, so
  // 16 + 2 + 2 gives 20.
  std::size_t formatBytes;  // the format block, padded to 18 for a 16-byte "fmt "
};

class WaveFileTest : public testing::TestWithParam<WaveCase> {};

TEST_P(WaveFileTest, GivesItsFormatAndData) {
  const WaveCase& c = GetParam();
  const SoundSourceResult result = ReadSoundSource(c.file);
  // On failure, the reader's error text is printed with the test.
  ASSERT_TRUE(result.source) << result.error;
  const SoundSource& source = *result.source;
  EXPECT_FALSE(source.mpeg);
  // The data is copied into Bytes so it compares with kSamples whatever its range type is.
  EXPECT_EQ(Bytes(source.data.begin(), source.data.end()), kSamples);
  // The size is asserted first, so ReadWaveFormat never reads a block of unexpected length.
  ASSERT_EQ(source.format.size(), c.formatBytes);
  const WaveFormat format = ReadWaveFormat(source.format);
  EXPECT_EQ(format.formatTag, c.tag);
  EXPECT_EQ(format.channels, c.channels);
  EXPECT_EQ(format.bitsPerSample, c.bits);
}

// A 16-byte PCM body, hence the 18 expected for the format block.
const Bytes kMono16 = PcmFormat(1, 22050, 16);
// IMA ADPCM, with its two extra bytes: decoded by the codec, not here.
const Bytes kAdpcm = Little(0x11, 2) + Little(1, 2) + Little(22050, 4) + Little(11100, 4) +
                     Little(512, 2) + Little(4, 2) + Little(2, 2) + Little(1017, 2);

// Both odd-chunk forms are accepted, padded or not. So is a RIFF size that claims more than the
// file holds. The ADPCM block keeps its 20 bytes as written.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, WaveFileTest,
    testing::Values(
        WaveCase{"Pcm16MonoPlainFormat", Riff(Chunk("fmt ", kMono16) + Chunk("data", kSamples)),
                 1, 1, 16, 18},
        WaveCase{"Pcm8StereoFullFormat",
                 Riff(Chunk("fmt ", PcmFormat(2, 11025, 8) + Little(0, 2)) +
                      Chunk("data", kSamples)),
                 1, 2, 8, 18},
        WaveCase{"Pcm16StereoFormatWithExtraBytes",
                 Riff(Chunk("fmt ", PcmFormat(2, 44100, 16) + Little(2, 2) + Little(0, 2)) +
                      Chunk("data", kSamples)),
                 1, 2, 16, 20},
        WaveCase{"ExtraChunksAround",
                 Riff(Chunk("LIST", Text("INFOISFT")) + Chunk("fmt ", kMono16) +
                      Chunk("fact", Little(4, 4)) + Chunk("data", kSamples) +
                      Chunk("cue ", Little(0, 4))),
                 1, 1, 16, 18},
        WaveCase{"OddChunkPadded",
                 Riff(Chunk("fmt ", kMono16) + Chunk("note", Text("odd"), true) +
                      Chunk("data", kSamples)),
                 1, 1, 16, 18},
        WaveCase{"OddChunkUnpadded",
                 Riff(Chunk("fmt ", kMono16) + Chunk("note", Text("odd")) +
                      Chunk("data", kSamples)),
                 1, 1, 16, 18},
        WaveCase{"RiffSizeBeyondTheFile",
                 Riff(Chunk("fmt ", kMono16) + Chunk("data", kSamples), 0xFFFFFFFF), 1, 1, 16,
                 18},
        WaveCase{"CompressedForTheCodec",
                 Riff(Chunk("fmt ", kAdpcm) + Chunk("data", kSamples)), 0x11, 1, 4, 20}),
    CaseName<WaveCase>);

struct BadCase {
  const char* name;
  Bytes file;
  const char* error;  // a part of the reason given
};

class BadSoundTest : public testing::TestWithParam<BadCase> {};

// Only a part of the reason is checked, so the wording around it can change.
TEST_P(BadSoundTest, IsRefusedWithAReason) {
  const SoundSourceResult result = ReadSoundSource(GetParam().file);
  EXPECT_FALSE(result.source);
  EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

const Bytes kData = Chunk("data", kSamples);

// Puts the given format body before the shared data chunk.
Bytes WithFormat(const Bytes& format) { return Riff(Chunk("fmt ", format) + kData); }

// With a RIFF size of 40, "WAVE" and the fmt chunk end at 28 and the data header at 36, so the
// eight samples would end at 44, past 40. A LIST size of 0xFFFFFFF8 must be caught as past the end
// rather than wrap the offset. Two 16-bit channels need 4-byte frames, not 2.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadSoundTest,
    testing::Values(
        BadCase{"NoFormatChunk", Riff(kData), "no \"fmt \""},
        BadCase{"DataBeforeFormat", Riff(kData + Chunk("fmt ", kMono16)), "no \"fmt \""},
        BadCase{"NoDataChunk", Riff(Chunk("fmt ", kMono16)), "no \"data\""},
        BadCase{"DataRunsPastTheEnd",
                Riff(Chunk("fmt ", kMono16) + Text("data") + Little(100, 4) + kSamples),
                "past the end"},
        BadCase{"ChunkSizeNearFourGigabytes",
                Riff(Chunk("fmt ", kMono16) + Text("LIST") + Little(0xFFFFFFF8, 4) + kData),
                "past the end"},
        BadCase{"DataPastTheRiffChunk", Riff(Chunk("fmt ", kMono16) + kData, 40),
                "past the end"},
        BadCase{"TruncatedInTheChunkHeader", Riff(Chunk("fmt ", kMono16) + Text("dat")),
                "no \"data\""},
        BadCase{"EmptyData", Riff(Chunk("fmt ", kMono16) + Chunk("data", {})), "no sound data"},
        BadCase{"FormatOf14Bytes", WithFormat(Bytes(kMono16.begin(), kMono16.end() - 2)),
                "of 14 bytes"},
        BadCase{"FormatOf17Bytes", WithFormat(kMono16 + Bytes{0}), "of 17 bytes"},
        BadCase{"NoChannels", WithFormat(PcmFormat(0, 22050, 16)), "0 channels"},
        BadCase{"TwoHundredChannels", WithFormat(PcmFormat(200, 22050, 16)), "200 channels"},
        BadCase{"RateOfFive", WithFormat(PcmFormat(1, 5, 16)), "rate of 5"},
        BadCase{"RateOfFourGigahertz", WithFormat(PcmFormat(1, 0xFFFFFFFF, 16)), "rate of"},
        BadCase{"TwentyFourBitPcm", WithFormat(PcmFormat(1, 22050, 24)), "24-bit"},
        BadCase{"FrameSizeNotMatchingChannels",
                WithFormat(Little(1, 2) + Little(2, 2) + Little(22050, 4) + Little(88200, 4) +
                           Little(2, 2) + Little(16, 2)),
                "frames of 2 bytes"},
        BadCase{"CodecFormatShorterThanItsExtraBytes",
                WithFormat(Bytes(kAdpcm.begin(), kAdpcm.end() - 2)),
                "extra bytes"},
        BadCase{"NeitherWaveNorMpeg", Text("just some text, not a sound"), "neither"},
        BadCase{"Empty", {}, "neither"}),
    CaseName<BadCase>);

// Made only when it runs: in the table above, its 32 MiB would be copied at every start of the
// test program, once for each of its tests.
TEST(SoundSourceLimit, AFileOverTheCapIsRefused) {
  // Riff adds 12 bytes ("RIFF", the size, "WAVE") around a body of kMaxSoundBytes, so the file is
  // over the cap by 12.
  const SoundSourceResult result = ReadSoundSource(Riff(Bytes(kMaxSoundBytes, 0)));
  EXPECT_FALSE(result.source);
  EXPECT_NE(result.error.find("larger than"), std::string::npos) << result.error;
}

struct TagCase {
  const char* name;
  Bytes bytes;
  // nullopt where the tags cannot be skipped whole.
  std::optional<std::size_t> length;
};

class Id3TagTest : public testing::TestWithParam<TagCase> {};

// The length covers every tag in a row at the start, each a 10-byte header plus its stated size.
// One tag of 20 gives 30; tags of 20 and 300 give 30 + 310 = 340.
TEST_P(Id3TagTest, IsSkippedWhole) {
  EXPECT_EQ(Id3v2TagsLength(GetParam().bytes), GetParam().length);
}

// A stated size of 21 with only 20 bytes, or of 0x0FFFFFFF, runs past the end. Six bytes cannot
// hold a 10-byte header.
INSTANTIATE_TEST_SUITE_P(
    Tags, Id3TagTest,
    testing::Values(TagCase{"None", Mpeg1Header(), 0},
                    TagCase{"One", Id3Tag(20) + Mpeg1Header(), 30},
                    TagCase{"Two", Id3Tag(20) + Id3Tag(300) + Mpeg1Header(), 340},
                    TagCase{"EmptyTagAtTheEnd", Id3Tag(0), 10},
                    // 7 bits a size byte: 0x01 0x7F is 255, not 383.
                    TagCase{"SynchsafeSize", Id3Tag(255) + Mpeg1Header(), 265},
                    TagCase{"SizePastTheEnd", Id3Tag(20, 21), std::nullopt},
                    TagCase{"HugeSize", Id3Tag(4, 0x0FFFFFFF) + Mpeg1Header(), std::nullopt},
                    TagCase{"SecondTagPastTheEnd", Id3Tag(5) + Id3Tag(5, 900), std::nullopt},
                    TagCase{"CutInItsHeader", Text("ID3") + Bytes{4, 0, 0}, std::nullopt}),
    CaseName<TagCase>);

// 4 header bytes plus 413 zeros make one 417-byte frame at 128 kbit/s and 44100 Hz. The tags take
// 30 + 17 = 47 bytes, and the format block is the 30-byte MPEG Layer III layout.
TEST(MpegFileTest, StartsItsDataAtTheFrameHeaderAfterTheTags) {
  const Bytes frames = Mpeg1Header() + Bytes(413, 0);
  const Bytes file = Id3Tag(20) + Id3Tag(7) + frames;  // the source borrows from it
  const SoundSourceResult result = ReadSoundSource(file);
  ASSERT_TRUE(result.source) << result.error;
  EXPECT_TRUE(result.source->mpeg);
  EXPECT_EQ(Bytes(result.source->data.begin(), result.source->data.end()), frames);
  const WaveFormat format = ReadWaveFormat(result.source->format);
  EXPECT_EQ(format.formatTag, kWaveFormatMpegLayer3);
  EXPECT_EQ(result.source->format.size(), 30u);
}

// Two bytes are too few for a frame header, and "RIFF" after a tag is not read as a wave file. A
// tag that states 30 bytes but holds 20 gets an error that names ID3v2.
TEST(MpegFileTest, RefusesATagFollowedByNoFrame) {
  EXPECT_FALSE(ReadSoundSource(Id3Tag(20) + Bytes{0xFF, 0xFB}).source);
  EXPECT_FALSE(ReadSoundSource(Id3Tag(20) + Text("RIFF")).source);
  EXPECT_NE(ReadSoundSource(Id3Tag(20, 30)).error.find("ID3v2"), std::string::npos);
}

}  // namespace
