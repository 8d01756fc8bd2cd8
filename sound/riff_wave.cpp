#include "sound/riff_wave.h"

#include <algorithm>
#include <cstring>

#include "sound/little_endian.h"

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", the size, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // the id, the body's size

bool HasId(std::span<const std::uint8_t> bytes, std::size_t at, const char (&id)[5]) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, id, 4) == 0;
}

// Chunk ids are four printable characters.
bool IsChunkId(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (bytes.size() < at + 4) return false;
  return std::all_of(bytes.begin() + at, bytes.begin() + at + 4,
                     [](std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F; });
}

}  // namespace

bool IsRiffWave(std::span<const std::uint8_t> bytes) {
  return HasId(bytes, 0, "RIFF") && HasId(bytes, 8, "WAVE");
}

std::optional<RiffWave> ReadRiffWave(std::span<const std::uint8_t> bytes, std::string& error) {
  if (!IsRiffWave(bytes)) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  // The RIFF chunk's own size bounds the walk, as do the bytes that are really there.
  const std::uint64_t riffEnd = std::uint64_t{8} + ReadLittle32(bytes, 4);
  const std::span<const std::uint8_t> riff =
      bytes.first(static_cast<std::size_t>(std::min<std::uint64_t>(riffEnd, bytes.size())));
  std::optional<std::span<const std::uint8_t>> format;
  std::size_t at = kRiffHeaderBytes;
  while (at + kChunkHeaderBytes <= riff.size()) {
    const std::uint32_t bodyBytes = ReadLittle32(riff, at + 4);
    const std::size_t body = at + kChunkHeaderBytes;
    if (bodyBytes > riff.size() - body) {
      error = "a chunk of " + std::to_string(bodyBytes) + " bytes at byte " + std::to_string(at) +
              " runs past the end of the file";
      return std::nullopt;
    }
    const std::span<const std::uint8_t> chunk = riff.subspan(body, bodyBytes);
    if (HasId(riff, at, "data")) {
      if (!format) break;
      return RiffWave{*format, chunk};
    }
    if (HasId(riff, at, "fmt ") && !format) format = chunk;
    at = body + bodyBytes;
    // Writers differ: the standard pads an odd body with a zero byte, some writers do not. A
    // zero where the next id should start can only be that pad.
    if (bodyBytes % 2 == 1 && !IsChunkId(riff, at) && at < riff.size() && riff[at] == 0) ++at;
  }
  error = format ? "no \"data\" chunk" : "no \"fmt \" chunk before the sound data";
  return std::nullopt;
}
