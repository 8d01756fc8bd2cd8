/*
 * Pulls the version, layer, bit-rate index, sample-rate index, padding bit and channel mode out of
 * the bit fields of a Layer III frame header and derives the codec's source format from them.
 * ParseMpegHeader rejects a header before writing anything, so a false return leaves `format` as
 * the caller passed it. MpegLayer3FormatBlock then writes the 18-byte wave format and the five
 * MPEG fields end to end, 30 bytes in all, which is the block that ReadMpeg hands on for checking.
 */
#include "sound/mpeg_header.h"

#include "sound/little_endian.h"

namespace {

// Values of the two-bit fields: version 3 is MPEG-1 and 2 is MPEG-2, layer code 1 is Layer III,
// and sample-rate code 3 is reserved.
constexpr int kMpeg1 = 3;
constexpr int kMpeg2 = 2;
constexpr int kLayer3 = 1;
constexpr int kReservedRate = 3;

// Layer III bit rates in kbit/s by index; 0 (free format) and 15 (forbidden) carry none.
constexpr std::uint32_t kMpeg1BitRates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                              112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::uint32_t kMpeg2BitRates[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                              64, 80, 96, 112, 128, 144, 160, 0};
// Indexed by the sample-rate code; code 3 is rejected before any lookup, so three entries suffice.
constexpr std::uint32_t kMpeg1Rates[3] = {44100, 48000, 32000};
constexpr std::uint32_t kMpeg2Rates[3] = {22050, 24000, 16000};

}  // namespace

bool ParseMpegHeader(std::span<const std::uint8_t, kMpegHeaderBytes> header,
                     MpegLayer3Format& format) {
  // Frame sync is eleven set bits: all of the first byte and the top three bits of the second.
  if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0) return false;
  // Example header FF FB 90 64: 0xFB gives version 3 (MPEG-1) and layer 1, and 0x90 gives bit-rate
  // index 9 (128 kbit/s), rate code 0 (44100) and padding 0. That yields 16000 average bytes a
  // second and a block size of 128 * 1152000 / 44100 / 8 = 417 in integer steps.
  const int version = header[1] >> 3 & 3;
  const int layer = header[1] >> 1 & 3;
  const int rateIndex = header[2] >> 2 & 3;
  if ((version != kMpeg1 && version != kMpeg2) || layer != kLayer3 ||
      rateIndex == kReservedRate) {
    return false;
  }
  const bool mpeg1 = version == kMpeg1;
  const int bitRateIndex = header[2] >> 4;
  const std::uint32_t kilobits =
      mpeg1 ? kMpeg1BitRates[bitRateIndex] : kMpeg2BitRates[bitRateIndex];
  const std::uint32_t rate = mpeg1 ? kMpeg1Rates[rateIndex] : kMpeg2Rates[rateIndex];
  const std::uint32_t padding = header[2] >> 1 & 1;
  // Only channel mode 3, single channel, counts as mono; stereo, joint stereo and dual channel all
  // give 2.
  const bool mono = (header[3] & 0xC0) == 0xC0;

  format.wave.formatTag = kWaveFormatMpegLayer3;
  format.wave.channels = mono ? 1 : 2;
  format.wave.samplesPerSecond = rate;
  format.wave.averageBytesPerSecond = kilobits * 1000 / 8;
  format.wave.blockAlign = 1;
  format.wave.bitsPerSample = 0;
  // 30 - 18 = 12, the bytes of the five MPEG fields that MpegLayer3FormatBlock appends after the
  // wave format.
  format.wave.extraSize = kMpegLayer3FormatBytes - kWaveFormatBytes;
  format.id = 1;
  format.flags = padding ? 1 : 2;
  // One formula for both versions, though an MPEG-2 frame holds 576 samples, not 1152: the
  // codec finds the frames in the data itself and takes this as a size hint.
  format.blockSize = static_cast<std::uint16_t>(kilobits * 1152000 / rate / 8 + padding);
  format.framesPerBlock = 1;
  format.codecDelay = 1393;
  return true;
}

std::vector<std::uint8_t> MpegLayer3FormatBlock(const MpegLayer3Format& format) {
  std::vector<std::uint8_t> block;
  block.reserve(kMpegLayer3FormatBytes);
  // The order and widths below must match extraSize: 2 + 4 + 2 + 2 + 2 = 12 bytes after the first
  // 18.
  AppendWaveFormat(block, format.wave);
  AppendLittle(block, format.id, 2);
  AppendLittle(block, format.flags, 4);
  AppendLittle(block, format.blockSize, 2);
  AppendLittle(block, format.framesPerBlock, 2);
  AppendLittle(block, format.codecDelay, 2);
  return block;
}
