/*
 * Tests two name rules, one row per case. Mp3FallbackName turns a name ending in ".wav" in any
 * letter case, with at least one character before it, into the same stem plus a lowercase ".mp3",
 * folders kept. Any other name gets nothing. IsScrambledSoundName is true for the names ending in
 * 'z' or 'Z'.
 */
#include "sound/sound_names.h"

#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

namespace {

struct NameCase {
  const char* name;
  const char* soundName;
  // nullopt where the name has no MP3 fallback.
  std::optional<std::string> mp3;
  bool scrambled;
};

class SoundNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SoundNameTest, SaysWhereAndHowTheSoundIsStored) {
  EXPECT_EQ(Mp3FallbackName(GetParam().soundName), GetParam().mp3);
  EXPECT_EQ(IsScrambledSoundName(GetParam().soundName), GetParam().scrambled);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SoundNameTest,
    testing::Values(NameCase{"Wav", "voice.wav", "voice.mp3", false},
                    NameCase{"UpperCaseWav", "VOICE.WAV", "VOICE.mp3", false},
                    NameCase{"MixedCaseWav", "voice.WaV", "voice.mp3", false},
                    NameCase{"FolderAndWav", "se\\hello.wav", "se\\hello.mp3", false},
                    NameCase{"OneLetterBeforeWav", "a.wav", "a.mp3", false},
                    NameCase{"OnlyTheExtension", ".wav", std::nullopt, false},
                    NameCase{"Mp3", "voice.mp3", std::nullopt, false},
                    NameCase{"WavInTheMiddle", "voice.wav.bak", std::nullopt, false},
                    NameCase{"Empty", "", std::nullopt, false},
                    NameCase{"Scrambled", "voice.waz", std::nullopt, true},
                    NameCase{"ScrambledUpperCase", "VOICE.WAZ", std::nullopt, true},
                    NameCase{"ZOnly", "z", std::nullopt, true}),
    CaseName<NameCase>);

}  // namespace
