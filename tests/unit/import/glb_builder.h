// Writing a binary glTF file (GLB) piece by piece, for the test fixtures: the JSON document is
// built in place, and each accessor or image appends its bytes to the binary chunk as a buffer
// view of its own, 4-byte aligned, so that the result is valid glTF 2.0 whatever order the pieces
// come in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// A glTF document with its binary chunk, before they are packed: tests may change the JSON
// (break a reference, remove a field) and pack it again.
struct GltfParts {
  nlohmann::json json;
  std::vector<std::uint8_t> binary;
};

// What a buffer view holds, for its "target": vertex attributes or indices; animation data,
// inverse bind matrices and images have none.
enum class BufferUse { Other, Vertices, Indices };

class GlbBuilder {
 public:
  nlohmann::json& json() { return json_; }

  // An accessor of floats, `components` per element (1 scalar, 2, 3 or 4 a vector, 16 a 4×4
  // matrix). Positions and animation times carry their bounds, which glTF asks for.
  std::int32_t AddFloats(std::span<const float> values, int components, BufferUse use,
                         bool withBounds);
  // Triangle indices as unsigned 32-bit integers.
  std::int32_t AddIndices(std::span<const std::uint32_t> indices);
  // Four joint numbers per vertex as unsigned bytes (a skin of up to 256 joints).
  std::int32_t AddJoints(std::span<const std::uint8_t> joints);
  // An image embedded in the binary chunk; returns its index in "images".
  std::int32_t AddImage(std::span<const std::uint8_t> encoded, std::string_view mimeType);

  // The document with its buffer's length set.
  GltfParts Finish() &&;

 private:
  std::int32_t AddView(std::span<const std::uint8_t> bytes, BufferUse use);
  std::int32_t AddAccessor(std::int32_t view, int componentType, std::size_t count,
                           const char* type, nlohmann::json bounds);

  nlohmann::json json_ = nlohmann::json::object();
  std::vector<std::uint8_t> binary_;
};

// A GLB container around any JSON text and binary chunk (none when `binary` is empty): the
// 12-byte header, the JSON chunk padded with spaces and the binary chunk padded with zeros to
// 4 bytes. Tests of malformed files start from this.
std::vector<std::uint8_t> PackGlb(std::string_view json, std::span<const std::uint8_t> binary);
std::vector<std::uint8_t> PackGlb(const GltfParts& parts);
