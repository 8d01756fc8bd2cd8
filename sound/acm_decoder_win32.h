// Compressed sound data (MPEG Layer III, ADPCM and the like) decoded to PCM in one pass
// through the Audio Compression Manager, in the PCM format that the codec suggests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PcmSound {
  std::vector<std::uint8_t> format;  // an 18-byte wave format block of PCM
  std::vector<std::uint8_t> samples;
};

// `format` is the source's wave format block with all its extra bytes. Nothing, with the reason
// in `error`, when a codec call fails or the sound would decode to more than the largest sound.
std::optional<PcmSound> DecodeToPcm(std::span<const std::uint8_t> format,
                                    std::span<const std::uint8_t> data, std::string& error);
