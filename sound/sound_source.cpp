/*
 * Chooses the reader by the RIFF WAVE signature and otherwise treats the bytes as MPEG audio after
 * skipping ID3v2 tags. Both readers build a complete wave format block and pass it, with the data,
 * to Checked, which runs WaveFormatProblem and refuses empty data. A WAVE "fmt " body is kept
 * whole, except that a 16-byte body is padded to 18; an MPEG format block is built from the first
 * frame header.
 */
#include "sound/sound_source.h"

#include <cstring>

#include "sound/mpeg_header.h"
#include "sound/riff_wave.h"
#include "sound/wave_format.h"

namespace {

// "ID3", two version bytes, a flags byte and the four size bytes; the size counts only what
// follows these ten.
constexpr std::size_t kId3HeaderBytes = 10;
// A 16-byte "fmt " body is the plain PCM format without the extra-size field.
constexpr std::size_t kPlainFormatBytes = 16;

SoundSourceResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

// The format block and the data, once both are known to be sound.
SoundSourceResult Checked(std::vector<std::uint8_t> block, std::span<const std::uint8_t> data,
                          bool mpeg) {
  // ReadWaveFormat needs 18 bytes; ReadWave pads or rejects shorter blocks and MPEG blocks are 30,
  // so both callers guarantee it.
  const std::string problem = WaveFormatProblem(ReadWaveFormat(block), block.size());
  if (!problem.empty()) return Failure("unplayable format: " + problem);
  if (data.empty()) return Failure("no sound data");
  return {SoundSource{std::move(block), data, mpeg}, {}};
}

SoundSourceResult ReadWave(std::span<const std::uint8_t> bytes) {
  std::string error;
  const std::optional<RiffWave> wave = ReadRiffWave(bytes, error);
  if (!wave) return Failure(error);
  std::vector<std::uint8_t> block(wave->format.begin(), wave->format.end());
  // A 16-byte body gets two zero bytes, so extraSize reads as 0; a 17-byte or shorter body is
  // refused, and 18 or more is kept as it stands.
  if (block.size() == kPlainFormatBytes) {
    block.resize(kWaveFormatBytes, 0);
  } else if (block.size() < kWaveFormatBytes) {
    return Failure("a \"fmt \" chunk of " + std::to_string(block.size()) + " bytes");
  }
  return Checked(std::move(block), wave->data, false);
}

SoundSourceResult ReadMpeg(std::span<const std::uint8_t> bytes) {
  const std::optional<std::size_t> tags = Id3v2TagsLength(bytes);
  if (!tags) return Failure("an ID3v2 tag runs past the end of the file");
  // After only tags the span is empty, and the header check below rejects it.
  const std::span<const std::uint8_t> data = bytes.subspan(*tags);
  MpegLayer3Format format;
  // first<4> needs at least four bytes, so the size is tested first.
  if (data.size() < kMpegHeaderBytes ||
      !ParseMpegHeader(data.first<kMpegHeaderBytes>(), format)) {
    return Failure("neither RIFF WAVE nor MPEG-1 or MPEG-2 Layer III");
  }
  // The data keeps its first frame header: the codec finds the frames in it.
  return Checked(MpegLayer3FormatBlock(format), data, true);
}

}  // namespace

std::optional<std::size_t> Id3v2TagsLength(std::span<const std::uint8_t> bytes) {
  std::size_t length = 0;
  // Each tag takes at least its 10-byte header, so the loop ends.
  while (bytes.size() - length >= 3 && std::memcmp(bytes.data() + length, "ID3", 3) == 0) {
    const std::span<const std::uint8_t> tag = bytes.subspan(length);
    if (tag.size() < kId3HeaderBytes) return std::nullopt;
    // A synchsafe integer: 7 bits a byte, most significant first.
    const std::size_t size = std::size_t{tag[6] & 0x7Fu} << 21 | std::size_t{tag[7] & 0x7Fu} << 14 |
                             std::size_t{tag[8] & 0x7Fu} << 7 | std::size_t{tag[9] & 0x7Fu};
    // tag.size() is at least 10 here, so this subtraction cannot wrap either.
    if (size > tag.size() - kId3HeaderBytes) return std::nullopt;
    length += kId3HeaderBytes + size;
  }
  return length;
}

SoundSourceResult ReadSoundSource(std::span<const std::uint8_t> bytes) {
  // This limit also covers resource bytes, which never pass through ReadWholeFile's size check.
  if (bytes.size() > kMaxSoundBytes) {
    return Failure("larger than " + std::to_string(kMaxSoundBytes) + " bytes");
  }
  return IsRiffWave(bytes) ? ReadWave(bytes) : ReadMpeg(bytes);
}
