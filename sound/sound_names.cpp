/*
 * Tests on a sound's name alone, ignoring ASCII letter case in both tests.
 */
#include "sound/sound_names.h"

#include "xml/ascii_case.h"

std::optional<std::string> Mp3FallbackName(std::string_view name) {
  constexpr std::string_view kWav = ".wav";
  // The name must be longer than ".wav", so ".wav" alone gives nothing, while "A.WAV" gives
  // "A.mp3".
  if (name.size() <= kWav.size() || !EndsWithIgnoringAsciiCase(name, kWav)) return std::nullopt;
  return std::string(name.substr(0, name.size() - kWav.size())) + ".mp3";
}

bool IsScrambledSoundName(std::string_view name) {
  return !name.empty() && AsciiLower(name.back()) == 'z';
}
