// MPEG audio frame headers of Layer III: the codec's source format (Windows'
// MPEGLAYER3WAVEFORMAT) described by a file's first frame header, and its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/wave_format.h"

struct MpegLayer3Format {
  WaveFormat wave;
  std::uint16_t id = 0;             // 1: MPEG
  std::uint32_t flags = 0;          // 1: the frame is padded, 2: it is not
  std::uint16_t blockSize = 0;      // bytes of one frame
  std::uint16_t framesPerBlock = 0;
  std::uint16_t codecDelay = 0;     // samples the decoder lags behind
};

inline constexpr std::size_t kMpegHeaderBytes = 4;
inline constexpr std::size_t kMpegLayer3FormatBytes = kWaveFormatBytes + 12;

// Fills `format` from an MPEG-1 or MPEG-2 Layer III frame header. False for anything else:
// no frame sync, MPEG-2.5 or the reserved version, another layer, the reserved sample rate.
bool ParseMpegHeader(std::span<const std::uint8_t, kMpegHeaderBytes> header,
                     MpegLayer3Format& format);

// The format block as the codec takes it: the wave format, then the five fields in order.
std::vector<std::uint8_t> MpegLayer3FormatBlock(const MpegLayer3Format& format);
