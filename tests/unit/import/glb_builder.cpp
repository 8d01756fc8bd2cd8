/*
 * Builds a binary glTF in memory for the test fixtures. Each Add call pads the shared binary
 * buffer to 4 bytes, appends its bytes as a new buffer view, records an accessor or image in the
 * JSON and returns that entry's index. Indices come from each array's size after the push, so they
 * follow call order. Finish, callable only on an rvalue, pads the buffer once more and records the
 * single buffer's length. PackGlb then wraps any JSON text and bytes in the GLB header and chunks.
 */
#include "tests/unit/import/glb_builder.h"

#include <algorithm>
#include <bit>

// Values are copied from memory into the buffer as they are, so the host's byte order must be the
// file's.
static_assert(std::endian::native == std::endian::little, "GLB files are little-endian");

namespace {

constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedInt = 5125;
constexpr int kFloat = 5126;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

constexpr std::uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinaryChunk = 0x004E4942;  // "BIN\0"

// Any count other than 1 to 4 gives MAT4; the element count is still values.size() / components.
const char* ElementType(int components) {
  switch (components) {
    case 1: return "SCALAR";
    case 2: return "VEC2";
    case 3: return "VEC3";
    case 4: return "VEC4";
    default: return "MAT4";
  }
}

// A byte view over the values without copying them; AddView copies the bytes while the span is
// alive.
template <typename Value>
std::span<const std::uint8_t> BytesOf(std::span<const Value> values) {
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
}

// Least significant byte first: 2 becomes 02 00 00 00.
void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Rounds up to a multiple of 4: 0 stays 0, 5 becomes 8 and 8 stays 8.
std::uint32_t Padded(std::size_t size) { return static_cast<std::uint32_t>((size + 3) & ~std::size_t{3}); }

// The length field holds the padded size, so the padding bytes count as part of the chunk.
void AppendChunk(std::vector<std::uint8_t>& out, std::uint32_t type,
                 std::span<const std::uint8_t> data, std::uint8_t padding) {
  AppendWord(out, Padded(data.size()));
  AppendWord(out, type);
  out.insert(out.end(), data.begin(), data.end());
  out.resize(out.size() + (Padded(data.size()) - data.size()), padding);
}

}  // namespace

std::int32_t GlbBuilder::AddView(std::span<const std::uint8_t> bytes, BufferUse use) {
  // Padding goes in before the new bytes, so that each view's byteOffset is a multiple of 4;
  // byteLength leaves the padding out.
  binary_.resize(Padded(binary_.size()), 0);
  nlohmann::json view = {{"buffer", 0}, {"byteOffset", binary_.size()}, {"byteLength", bytes.size()}};
  // BufferUse::Other leaves "target" unset.
  if (use == BufferUse::Vertices) view["target"] = kArrayBuffer;
  if (use == BufferUse::Indices) view["target"] = kElementArrayBuffer;
  binary_.insert(binary_.end(), bytes.begin(), bytes.end());
  json_["bufferViews"].push_back(std::move(view));
  return static_cast<std::int32_t>(json_["bufferViews"].size() - 1);
}

std::int32_t GlbBuilder::AddAccessor(std::int32_t view, int componentType, std::size_t count,
                                     const char* type, nlohmann::json bounds) {
  nlohmann::json accessor = {
      {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
  // Bounds become the accessor's top-level "min" and "max"; a null value adds nothing.
  if (!bounds.is_null()) accessor.update(bounds);
  json_["accessors"].push_back(std::move(accessor));
  return static_cast<std::int32_t>(json_["accessors"].size() - 1);
}

std::int32_t GlbBuilder::AddFloats(std::span<const float> values, int components, BufferUse use,
                                   bool withBounds) {
  // A remainder is dropped from the count: 7 floats with 3 components give 2 elements, though the
  // view still holds all 7.
  const std::size_t count = values.size() / static_cast<std::size_t>(components);
  nlohmann::json bounds;
  if (withBounds && count > 0) {
    // low and high start from the first element, and each value updates its component slot i %
    // components. {1,5,3, 2,0,4} with 3 components gives min {1,0,3} and max {2,5,4}.
    std::vector<float> low(values.begin(), values.begin() + components);
    std::vector<float> high = low;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::size_t c = i % static_cast<std::size_t>(components);
      low[c] = std::min(low[c], values[i]);
      high[c] = std::max(high[c], values[i]);
    }
    bounds = {{"min", low}, {"max", high}};
  }
  return AddAccessor(AddView(BytesOf(values), use), kFloat, count, ElementType(components),
                     std::move(bounds));
}

std::int32_t GlbBuilder::AddIndices(std::span<const std::uint32_t> indices) {
  // A nullptr json is null, so index accessors carry no bounds.
  return AddAccessor(AddView(BytesOf(indices), BufferUse::Indices), kUnsignedInt, indices.size(),
                     "SCALAR", nullptr);
}

std::int32_t GlbBuilder::AddJoints(std::span<const std::uint8_t> joints) {
  // Four bytes per vertex, so the count is the byte count divided by 4.
  return AddAccessor(AddView(joints, BufferUse::Vertices), kUnsignedByte, joints.size() / 4,
                     "VEC4", nullptr);
}

std::int32_t GlbBuilder::AddImage(std::span<const std::uint8_t> encoded,
                                  std::string_view mimeType) {
  json_["images"].push_back({{"bufferView", AddView(encoded, BufferUse::Other)},
                             {"mimeType", mimeType}});
  return static_cast<std::int32_t>(json_["images"].size() - 1);
}

GltfParts GlbBuilder::Finish() && {
  // The buffer's length is padded as well, and every view refers to this one buffer at index 0.
  binary_.resize(Padded(binary_.size()), 0);
  json_["buffers"] = nlohmann::json::array({{{"byteLength", binary_.size()}}});
  return {std::move(json_), std::move(binary_)};
}

std::vector<std::uint8_t> PackGlb(std::string_view json, std::span<const std::uint8_t> binary) {
  // Header 12 bytes, JSON chunk header 8, padded JSON, then 8 plus padded binary when there is
  // any. A 10-byte JSON with 6 bytes of binary gives 12 + 8 + 12 + 8 + 8 = 48.
  const std::size_t total = 12 + 8 + Padded(json.size()) + (binary.empty() ? 0 : 8 + Padded(binary.size()));
  std::vector<std::uint8_t> out;
  out.reserve(total);
  AppendWord(out, kMagic);
  // Container version 2.
  AppendWord(out, 2);
  AppendWord(out, static_cast<std::uint32_t>(total));
  // The JSON chunk is padded with spaces, which keeps it valid JSON text; the binary chunk is
  // padded with zeros.
  AppendChunk(out, kJsonChunk, BytesOf(std::span<const char>(json)), ' ');
  if (!binary.empty()) AppendChunk(out, kBinaryChunk, binary, 0);
  return out;
}

std::vector<std::uint8_t> PackGlb(const GltfParts& parts) {
  // dump() with no indent gives compact JSON text.
  return PackGlb(parts.json.dump(), parts.binary);
}
