// What a sound's name says about where and how it is stored: the MP3 file looked for when a
// ".wav" file is missing, and the trailing z of scrambled sounds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The same name ending in ".mp3" for a name longer than four characters that ends in ".wav" in
// any letter case; nothing for other names.
std::optional<std::string> Mp3FallbackName(std::string_view name);

// True when the name's last character is z or Z.
bool IsScrambledSoundName(std::string_view name);
