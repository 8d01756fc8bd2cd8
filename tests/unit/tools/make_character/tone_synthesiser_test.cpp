/*
 * Tests that Synthesise renders notes into a clip of 16-bit samples at the given rate, and that
 * EncodeWav writes a clip as a 44-byte WAV header followed by little-endian samples. Each note
 * begins with its start time and its length in seconds.
 */
#include "tools/make_character/tone_synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

TEST(ToneSynthesiserTest, LastsAsLongAsItsLastNote) {
  const SoundClip clip = Synthesise({{0.0, 0.1, 440}, {0.5, 0.25, 660}}, 8000);
  EXPECT_EQ(clip.sampleRate, 8000);
  // The clip runs to the end of the last note: (0.5 + 0.25) s × 8000 = 6000 samples.
  EXPECT_EQ(clip.samples.size(), 6000u);
  // Silence between the notes, sound within them.
  EXPECT_EQ(clip.samples[3000], 0);
  // Samples 4000 to 4200 cover 0.5 s to 0.525 s, inside the second note.
  EXPECT_GT(*std::max_element(clip.samples.begin() + 4000, clip.samples.begin() + 4200), 1000);
}

TEST(ToneSynthesiserTest, LoudChordsAreScaledNotClipped) {
  const SoundClip clip = Synthesise({{0.0, 0.2, 440, 0, 1.0}, {0.0, 0.2, 440, 0, 1.0}}, 8000);
  const auto [low, high] = std::minmax_element(clip.samples.begin(), clip.samples.end());
  EXPECT_GE(*low, -32767);
  // The two full-loudness notes add up past the 16-bit range. The peak landing exactly on 32767
  // shows the mix is scaled down to full scale rather than cut off, and -32768 is never used.
  EXPECT_EQ(std::max(std::abs(static_cast<int>(*low)), static_cast<int>(*high)), 32767);
}

TEST(ToneSynthesiserTest, NotesEndInSilence) {
  const SoundClip clip = Synthesise({{0.0, 0.3, 300, 600, 0.8}}, 8000);
  // A sliding note of 0.3 s must fade out, so its very last sample is close to zero.
  EXPECT_LT(std::abs(static_cast<int>(clip.samples.back())), 200);
}

TEST(WavWriterTest, WritesAHeaderForSixteenBitMono) {
  SoundClip clip;
  clip.sampleRate = 22050;
  clip.samples = {0, 1, -1, 32767, -32768};
  const std::vector<std::uint8_t> bytes = EncodeWav(clip);
  // 44 header bytes plus 5 samples × 2 bytes.
  ASSERT_EQ(bytes.size(), 44u + 10u);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, 4), "RIFF");
  // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus the 10 data
  // bytes.
  EXPECT_EQ(bytes[4], 46);  // 36 + 10
  EXPECT_EQ(text.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes[24] | bytes[25] << 8, 22050);
  // Bytes a second are the rate × 2 bytes a sample: 22050 × 2 = 44100.
  EXPECT_EQ(bytes[28] | bytes[29] << 8 | bytes[30] << 16, 44100);  // bytes a second
  EXPECT_EQ(text.substr(36, 4), "data");
  EXPECT_EQ(bytes[40], 10);
  // Samples little-endian, two's complement.
  EXPECT_EQ(bytes[46], 0x01);
  // The third sample, -1, fills both its bytes with 0xFF.
  EXPECT_EQ(bytes[48], 0xFF);
  EXPECT_EQ(bytes[49], 0xFF);
  // The fifth sample, -32768, is the low byte 0x00 then the high byte 0x80.
  EXPECT_EQ(bytes[52], 0x00);
  EXPECT_EQ(bytes[53], 0x80);
}

}  // namespace
