// The wave format block that describes a sound: the fields of Windows' WAVEFORMATEX as they
// stand in files, little-endian, 18 bytes followed by `extraSize` bytes of the format's own.
// Reading and writing the block, and the limits a playable format must keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kWaveFormatBytes = 18;
inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x55;

struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;  // bytes of the format's own that follow the 18
};

// The first 18 bytes of `block`, which must hold at least that many.
WaveFormat ReadWaveFormat(std::span<const std::uint8_t> block);
void AppendWaveFormat(std::vector<std::uint8_t>& block, const WaveFormat& format);

// Empty when a sound in this format can be decoded and played; otherwise what is wrong with it.
// `blockBytes` is the size of the whole block, whose extra bytes a codec will read.
std::string WaveFormatProblem(const WaveFormat& format, std::size_t blockBytes);
