/*
 * Reads and writes the 18 fixed bytes field by field at the same offsets and in the same order, so
 * ReadWaveFormat returns what AppendWaveFormat wrote. WaveFormatProblem applies the channel and
 * rate limits to every format, the extra-bytes check only to non-PCM formats, and the sample-size
 * and frame-size checks only to PCM. It returns the text of the first check that fails, or an
 * empty string.
 */
#include "sound/wave_format.h"

#include "sound/little_endian.h"

namespace {

// DirectSound's range of playback rates.
constexpr std::uint32_t kLowestRate = 100;
constexpr std::uint32_t kHighestRate = 200000;
// Beyond stereo only surround layouts use more; anything past 8 is a broken header.
constexpr std::uint16_t kMostChannels = 8;

}  // namespace

// extraSize is read at offset 16 even for a plain PCM format, which is why ReadWave pads 16-byte
// bodies to 18 before this is called.
WaveFormat ReadWaveFormat(std::span<const std::uint8_t> block) {
  WaveFormat format;
  format.formatTag = ReadLittle16(block, 0);
  format.channels = ReadLittle16(block, 2);
  format.samplesPerSecond = ReadLittle32(block, 4);
  format.averageBytesPerSecond = ReadLittle32(block, 8);
  format.blockAlign = ReadLittle16(block, 12);
  format.bitsPerSample = ReadLittle16(block, 14);
  format.extraSize = ReadLittle16(block, 16);
  return format;
}

void AppendWaveFormat(std::vector<std::uint8_t>& block, const WaveFormat& format) {
  AppendLittle(block, format.formatTag, 2);
  AppendLittle(block, format.channels, 2);
  AppendLittle(block, format.samplesPerSecond, 4);
  AppendLittle(block, format.averageBytesPerSecond, 4);
  AppendLittle(block, format.blockAlign, 2);
  AppendLittle(block, format.bitsPerSample, 2);
  AppendLittle(block, format.extraSize, 2);
}

std::string WaveFormatProblem(const WaveFormat& format, std::size_t blockBytes) {
  if (format.channels == 0 || format.channels > kMostChannels) {
    return std::to_string(format.channels) + " channels";
  }
  if (format.samplesPerSecond < kLowestRate || format.samplesPerSecond > kHighestRate) {
    return "a rate of " + std::to_string(format.samplesPerSecond) + " samples a second";
  }
  // Codec formats stop here: their bits and block alignment are the codec's business and are not
  // checked.
  if (format.formatTag != kWaveFormatPcm) {
    // A codec reads the extra bytes the block announces: they must all be there.
    if (kWaveFormatBytes + format.extraSize > blockBytes) {
      return "a format block shorter than the " + std::to_string(format.extraSize) +
             " extra bytes it announces";
    }
    return {};
  }
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
    return std::to_string(format.bitsPerSample) + "-bit PCM samples";
  }
  // Example: 2 channels of 16 bits need 2 * 16 / 8 = 4 bytes a frame, and mono 8-bit needs 1.
  if (format.blockAlign != format.channels * format.bitsPerSample / 8) {
    return "PCM frames of " + std::to_string(format.blockAlign) + " bytes for " +
           std::to_string(format.channels) + " channels of " +
           std::to_string(format.bitsPerSample) + " bits";
  }
  return {};
}
