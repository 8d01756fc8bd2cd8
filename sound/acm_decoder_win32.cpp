/*
 * Decodes compressed wave data to PCM with the Windows Audio Compression Manager. The codec
 * suggests a PCM format for the source, a conversion stream is opened, the output is sized from
 * the source length, and the whole buffer is converted in one call. The source format is first
 * padded into a zeroed block, and AcmStream closes the stream on every return. Each failure
 * returns nullopt with a message in `error`; success appends the PCM format to the sound.
 */
#include "sound/acm_decoder_win32.h"

#include <windows.h>
// <mmreg.h> before <msacm.h>: the codec interface needs its wave format types.
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>

#include "sound/sound_source.h"
#include "sound/wave_format.h"

namespace {

// Owns one ACM stream handle: Out lets acmStreamOpen fill it, and the destructor closes it only
// when the open set it.
class AcmStream {
 public:
  ~AcmStream() {
    if (stream_) acmStreamClose(stream_, 0);
  }
  HACMSTREAM* Out() { return &stream_; }
  HACMSTREAM Get() const { return stream_; }

 private:
  HACMSTREAM stream_ = nullptr;
};

std::string Failed(const char* call, MMRESULT result) {
  return std::string(call) + " failed with " + std::to_string(result);
}

// The source format in a zeroed block as large as any codec's format, so that a codec reading
// past the 18 bytes of a plain format finds zeros.
std::vector<std::uint8_t> CodecSourceFormat(std::span<const std::uint8_t> format) {
  DWORD largest = 0;
  // If the metric query fails, the block is just the format's own size; a 20-byte format beside a
  // largest of 50 gives 50 bytes, the last 30 of them zero.
  if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR) largest = 0;
  std::vector<std::uint8_t> block(std::max<std::size_t>(largest, format.size()), 0);
  std::copy(format.begin(), format.end(), block.begin());
  return block;
}

}  // namespace

std::optional<PcmSound> DecodeToPcm(std::span<const std::uint8_t> format,
                                    std::span<const std::uint8_t> data, std::string& error) {
  std::vector<std::uint8_t> sourceBlock = CodecSourceFormat(format);
  auto* source = reinterpret_cast<WAVEFORMATEX*>(sourceBlock.data());
  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  // With ACM_FORMATSUGGESTF_WFORMATTAG the suggestion keeps the tag set in pcm, so the codec fills
  // in the rest of a PCM format.
  MMRESULT result = acmFormatSuggest(nullptr, source, &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG);
  if (result != MMSYSERR_NOERROR) {
    error = Failed("acmFormatSuggest", result);
    return std::nullopt;
  }
  AcmStream stream;
  result = acmStreamOpen(stream.Out(), nullptr, source, &pcm, nullptr, 0, 0, 0);
  if (result != MMSYSERR_NOERROR) {
    error = Failed("acmStreamOpen", result);
    return std::nullopt;
  }
  DWORD decodedBytes = 0;
  // ACM_STREAMSIZEF_SOURCE turns the source length into the number of destination bytes the
  // conversion needs.
  result = acmStreamSize(stream.Get(), static_cast<DWORD>(data.size()), &decodedBytes,
                         ACM_STREAMSIZEF_SOURCE);
  if (result != MMSYSERR_NOERROR) {
    error = Failed("acmStreamSize", result);
    return std::nullopt;
  }
  if (decodedBytes > kMaxSoundBytes) {
    error = "decodes to " + std::to_string(decodedBytes) + " bytes, more than " +
            std::to_string(kMaxSoundBytes);
    return std::nullopt;
  }

  PcmSound sound;
  sound.samples.resize(decodedBytes);
  ACMSTREAMHEADER header{};
  header.cbStruct = sizeof header;
  // The codec only reads its source.
  header.pbSrc = const_cast<LPBYTE>(data.data());
  header.cbSrcLength = static_cast<DWORD>(data.size());
  header.pbDst = sound.samples.data();
  header.cbDstLength = decodedBytes;
  // The header is prepared before the convert, and unprepare runs whatever the convert returned,
  // before that result is checked.
  result = acmStreamPrepareHeader(stream.Get(), &header, 0);
  if (result != MMSYSERR_NOERROR) {
    error = Failed("acmStreamPrepareHeader", result);
    return std::nullopt;
  }
  result = acmStreamConvert(stream.Get(), &header, 0);
  acmStreamUnprepareHeader(stream.Get(), &header, 0);
  if (result != MMSYSERR_NOERROR) {
    error = Failed("acmStreamConvert", result);
    return std::nullopt;
  }
  // Keeps only the bytes the codec wrote, never more than were allocated.
  sound.samples.resize(std::min<DWORD>(header.cbDstLengthUsed, decodedBytes));

  const WaveFormat decoded{pcm.wFormatTag, pcm.nChannels,   pcm.nSamplesPerSec,
                           pcm.nAvgBytesPerSec, pcm.nBlockAlign, pcm.wBitsPerSample, 0};
  if (const std::string problem = WaveFormatProblem(decoded, kWaveFormatBytes); !problem.empty()) {
    error = "the codec suggests " + problem;
    return std::nullopt;
  }
  if (sound.samples.empty()) {
    error = "the codec decoded no sound";
    return std::nullopt;
  }
  AppendWaveFormat(sound.format, decoded);
  return sound;
}
