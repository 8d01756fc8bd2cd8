// The two chunks of a binary glTF file (GLB): the JSON document and the binary buffer. Every
// length in the container is checked against the bytes there are; the views point into `glb`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct GlbChunks {
  std::string_view json;
  std::optional<std::span<const std::uint8_t>> binary;  // absent when the file has none
};

struct GlbSplit {
  GlbChunks chunks;
  std::string error;  // one line when the container is malformed or cut short
};

GlbSplit SplitGlb(std::span<const std::uint8_t> glb);
