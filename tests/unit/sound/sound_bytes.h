// Builders of sound file bytes for the sound tests: RIFF chunks, wave format bodies, ID3v2
// tags, MPEG frame headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Little(std::uint32_t value, int width) {
  Bytes bytes;
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return bytes;
}

// A chunk: its id, its size, its body; `pad` adds the zero byte that follows an odd body.
inline Bytes Chunk(const std::string& id, const Bytes& body, bool pad = false) {
  Bytes chunk = Text(id) + Little(static_cast<std::uint32_t>(body.size()), 4) + body;
  if (pad && body.size() % 2 == 1) chunk.push_back(0);
  return chunk;
}

// A RIFF WAVE file around the chunks; its size field covers them unless `riffSize` says more.
inline Bytes Riff(const Bytes& chunks, std::int64_t riffSize = -1) {
  const auto size = riffSize >= 0 ? static_cast<std::uint32_t>(riffSize)
                                  : static_cast<std::uint32_t>(4 + chunks.size());
  return Text("RIFF") + Little(size, 4) + Text("WAVE") + chunks;
}

// A 16-byte PCM "fmt " body.
inline Bytes PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  const std::uint32_t frame = channels * bits / 8u;
  return Little(1, 2) + Little(channels, 2) + Little(rate, 4) + Little(rate * frame, 4) +
         Little(frame, 2) + Little(bits, 2);
}

// An ID3v2 tag with a body of `size` bytes, its size field synchsafe.
inline Bytes Id3Tag(std::uint32_t size, std::uint32_t statedSize) {
  Bytes tag = Text("ID3") + Bytes{4, 0, 0};
  for (int shift = 21; shift >= 0; shift -= 7) {
    tag.push_back(static_cast<std::uint8_t>(statedSize >> shift & 0x7F));
  }
  return tag + Bytes(size, 0x55);
}
inline Bytes Id3Tag(std::uint32_t size) { return Id3Tag(size, size); }

// An MPEG-1 Layer III frame header: 128 kbit/s, 44.1 kHz, no padding, stereo.
inline Bytes Mpeg1Header() { return {0xFF, 0xFB, 0x90, 0x00}; }
