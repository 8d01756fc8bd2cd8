// The front end of sound loading: the bytes of a sound resource or file, either RIFF WAVE or
// MPEG Layer III (after any ID3v2 tags), turned into a wave format block and the sound data
// that follows it. The data borrows from the bytes handed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The largest sound file, and the largest sound once decoded, that is loaded: over three
// minutes of 44.1 kHz 16-bit stereo, far more than an action sound needs.
inline constexpr std::size_t kMaxSoundBytes = std::size_t{32} << 20;

struct SoundSource {
  // A wave format block (see wave_format.h): at least 18 bytes and all the extra bytes that
  // its format announces.
  std::vector<std::uint8_t> format;
  std::span<const std::uint8_t> data;
  bool mpeg = false;  // the data is MPEG audio found after the ID3v2 tags, if any
};

struct SoundSourceResult {
  std::optional<SoundSource> source;
  std::string error;  // why there is no source, in words
};

SoundSourceResult ReadSoundSource(std::span<const std::uint8_t> bytes);

// The bytes that the ID3v2 tags at the start take, 0 when there is none; nothing when a tag
// runs past the end.
std::optional<std::size_t> Id3v2TagsLength(std::span<const std::uint8_t> bytes);
