#include "sound/sound_names.h"

#include <algorithm>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> Mp3FallbackName(std::string_view name) {
  constexpr std::string_view kWav = ".wav";
  if (name.size() <= kWav.size()) return std::nullopt;
  const std::string_view ending = name.substr(name.size() - kWav.size());
  if (!std::equal(ending.begin(), ending.end(), kWav.begin(),
                  [](char a, char b) { return Lower(a) == b; })) {
    return std::nullopt;
  }
  return std::string(name.substr(0, name.size() - kWav.size())) + ".mp3";
}

bool IsScrambledSoundName(std::string_view name) {
  return !name.empty() && Lower(name.back()) == 'z';
}
