// RIFF WAVE files: the walk over their chunks to the format ("fmt ") and the sound data
// ("data"). The spans returned borrow from the bytes handed in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct RiffWave {
  std::span<const std::uint8_t> format;  // the "fmt " chunk's body
  std::span<const std::uint8_t> data;    // the "data" chunk's body
};

// True when the bytes start like a RIFF WAVE file.
bool IsRiffWave(std::span<const std::uint8_t> bytes);

// The first "fmt " chunk and the first "data" chunk, or nothing with the reason in `error`:
// no such chunk, or a chunk that runs past the end of the bytes or of the RIFF chunk.
std::optional<RiffWave> ReadRiffWave(std::span<const std::uint8_t> bytes, std::string& error);
