#include "tools/nimbet_import/glb_container.h"

namespace {

constexpr std::uint32_t kMagic = 0x46546C67;        // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;    // "JSON"
constexpr std::uint32_t kBinaryChunk = 0x004E4942;  // "BIN\0"
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;

std::uint32_t WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

GlbSplit Malformed(std::string error) { return {{}, std::move(error)}; }

}  // namespace

GlbSplit SplitGlb(std::span<const std::uint8_t> glb) {
  if (glb.size() < kHeaderBytes || WordAt(glb, 0) != kMagic) {
    return Malformed("not a binary glTF file");
  }
  if (WordAt(glb, 4) != 2) return Malformed("a binary glTF file of a version other than 2");
  const std::size_t length = WordAt(glb, 8);
  if (length > glb.size()) return Malformed("binary glTF file cut short");
  const std::span<const std::uint8_t> file = glb.first(length);

  GlbSplit split;
  std::size_t chunk = 0;
  for (std::size_t offset = kHeaderBytes; offset < file.size(); ++chunk) {
    if (file.size() - offset < kChunkHeaderBytes) return Malformed("binary glTF file cut short");
    const std::size_t chunkLength = WordAt(file, offset);
    const std::uint32_t type = WordAt(file, offset + 4);
    offset += kChunkHeaderBytes;
    if (chunkLength > file.size() - offset) return Malformed("binary glTF file cut short");
    // Chunks are padded to 4 bytes; assimp finds the binary chunk by rounding up, so an unpadded
    // length would make it read elsewhere than this does.
    if (chunkLength % 4 != 0) return Malformed("binary glTF file with an unpadded chunk");
    const std::span<const std::uint8_t> data = file.subspan(offset, chunkLength);
    offset += chunkLength;
    if (chunk == 0) {
      if (type != kJsonChunk) return Malformed("binary glTF file without its JSON chunk first");
      split.chunks.json = {reinterpret_cast<const char*>(data.data()), data.size()};
    } else if (chunk == 1 && type == kBinaryChunk) {
      // Only a binary chunk right after the JSON is the file's buffer; later chunks are
      // extensions' own.
      split.chunks.binary = data;
    }
  }
  if (chunk == 0) return Malformed("binary glTF file without a JSON chunk");
  return split;
}
