#include "sound/sound_scrambling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// The key for K = 23: Q 23 U 24 A 25 R 26 T 27 Z 28 O 29, each byte plus j modulo 16.
TEST(SoundScramblingTest, MatchesTheKnownAnswer) {
  static_assert(kSoundKeyInterleave == 23, "the expected bytes below are made for K = 23");
  std::vector<std::uint8_t> bytes(18, 0);
  UnscrambleSound(bytes);
  const std::vector<std::uint8_t> expected = {0x51, 0x18, 0x57, 0x1B, 0x45, 0x1E,
                                              0x58, 0x21, 0x5C, 0x24, 0x64, 0x27,
                                              0x5B, 0x2A, 0x5F, 0x26, 0x55, 0x19};
  EXPECT_EQ(bytes, expected);
}

TEST(SoundScramblingTest, TwiceGivesTheBytesBack) {
  std::vector<std::uint8_t> original(1000);
  std::iota(original.begin(), original.end(), std::uint8_t{0});
  std::vector<std::uint8_t> bytes = original;
  UnscrambleSound(bytes);
  EXPECT_NE(bytes, original);
  UnscrambleSound(bytes);
  EXPECT_EQ(bytes, original);
}

TEST(SoundScramblingTest, LeavesNoByteUnchanged) {
  // Every mask byte is above 0: no key byte is 0 and j modulo 16 cannot wrap it to 0.
  std::vector<std::uint8_t> bytes(14 * 16, 0);
  UnscrambleSound(bytes);
  for (const std::uint8_t byte : bytes) EXPECT_NE(byte, 0);
}

}  // namespace
