// Buffers, buffer views and accessors: every byte an accessor describes lies inside its view and
// every view inside its buffer, so that assimp, which checks less, reads only real data.
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "tools/nimbet_import/gltf_document.h"
#include "tools/nimbet_import/gltf_precheck_parts.h"

using nlohmann::json;

namespace {

// glTF's limits on a view's stride.
constexpr std::uint64_t kMinStride = 4;
// A nonzero stride outside kMinStride..kMaxStride is rejected in CheckView; 0 stands for a packed
// view.
constexpr std::uint64_t kMaxStride = 252;

// Returns 0 for any unknown component type, so the element size computed from it becomes 0 and the
// accessor is rejected.
std::uint64_t ComponentBytes(std::uint64_t componentType) {
  switch (componentType) {
    case 5120:
    case 5121:
      return 1;  // signed and unsigned byte
    case 5122:
    case 5123:
      return 2;  // signed and unsigned short
    case 5125:
    case 5126:
      return 4;  // unsigned int, float
    default:
      return 0;
  }
}

// Multiplied by ComponentBytes to give an element's size. Example: VEC3 of 5126 floats is 3 × 4 =
// 12 bytes, and MAT4 floats reach the largest size, 16 × 4 = 64.
std::uint64_t ComponentsOf(const json* type) {
  if (type == nullptr || !type->is_string()) return 0;
  const std::string& name = type->get_ref<const std::string&>();
  if (name == "SCALAR") return 1;
  if (name == "VEC2") return 2;
  if (name == "VEC3") return 3;
  if (name == "VEC4" || name == "MAT2") return 4;
  if (name == "MAT3") return 9;
  if (name == "MAT4") return 16;
  return 0;
}

// A byte count or offset; absent counts as 0.
std::optional<std::uint64_t> OptionalSize(const json& object, std::string_view key) {
  const json* value = Member(object, key);
  // An absent member counts as 0. A member that is present but not a size yields no value, so the
  // caller reports it.
  return value == nullptr ? std::optional<std::uint64_t>(0) : IndexValue(value);
}

// Whether `offset` + `length` bytes fit in `available`, without overflowing.
bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t available) {
  // Testing offset first keeps available - offset from wrapping. Example: offset 10, length
  // 2^64-1, available 100 gives 10 <= 100, then length > 90, so false; summing offset and length
  // would have wrapped to 9 and passed.
  return offset <= available && length <= available - offset;
}

// The bytes assimp will find in each buffer: a GLB's binary chunk stands for buffer 0.
std::string BufferLengths(const GltfArrays& arrays, std::optional<std::uint64_t> binaryChunkBytes,
                          const ModelLimits& limits, std::vector<std::uint64_t>& lengths) {
  // Sums only the buffers assimp reads from a URI; the binary chunk is not counted against
  // maxFileBytes here.
  std::uint64_t total = 0;
  for (std::size_t buffer = 0; buffer < CountOf(arrays.buffers); ++buffer) {
    const json& entry = (*arrays.buffers)[buffer];
    const std::optional<std::uint64_t> stated = IndexValue(Member(entry, "byteLength"));
    if (!stated) return Named("buffer", buffer) + " has no byte length";
    const bool isBinaryChunk = buffer == 0 && binaryChunkBytes.has_value();
    // A zero-length buffer with neither a URI nor the binary chunk is accepted, since there is
    // nothing to read.
    if (!isBinaryChunk && Member(entry, "uri") == nullptr && *stated > 0) {
      return Named("buffer", buffer) + " has no data";
    }
    // assimp reads a buffer named by the file (a data URI or a file beside it) whole.
    if (!isBinaryChunk && *stated > limits.maxFileBytes - total) {
      return "buffers larger than " + std::to_string(limits.maxFileBytes) + " bytes";
    }
    if (!isBinaryChunk) total += *stated;
    // For the binary chunk the chunk's real size is recorded instead of byteLength, so views are
    // measured against the bytes assimp will actually have.
    lengths.push_back(isBinaryChunk ? *binaryChunkBytes : *stated);
  }
  return "";
}

std::string CheckView(const json& view, const std::string& name,
                      const std::vector<std::uint64_t>& bufferLengths) {
  const json* buffer = Member(view, "buffer");
  // The buffer index is confirmed before bufferLengths is indexed with it.
  if (!IsIndexBelow(buffer, bufferLengths.size())) {
    return NotOneOf(name, "its buffer", bufferLengths.size(), "buffers");
  }
  const std::optional<std::uint64_t> offset = OptionalSize(view, "byteOffset");
  const std::optional<std::uint64_t> length = IndexValue(Member(view, "byteLength"));
  if (!offset || !length) return name + " has no byte offset or length";
  if (!Fits(*offset, *length, bufferLengths[buffer->get<std::size_t>()])) {
    return name + " reaches beyond its buffer";
  }
  const std::optional<std::uint64_t> stride = OptionalSize(view, "byteStride");
  // An absent stride reads as 0 and passes; an explicit 0 is accepted the same way.
  if (!stride || (*stride != 0 && (*stride < kMinStride || *stride > kMaxStride))) {
    return name + " has a byte stride outside 4 to 252";
  }
  return "";
}

const json& ViewOf(const GltfArrays& arrays, const json& reference) {
  // Precondition: the caller has checked that reference is a valid buffer-view index.
  return (*arrays.bufferViews)[reference.get<std::size_t>()];
}

std::uint64_t ViewLength(const json& view) {
  // value() relies on CheckView having confirmed byteLength for every view.
  return IndexValue(Member(view, "byteLength")).value();
}

// The elements must lie inside the view: the last one starts (count - 1) strides in.
std::string CheckDenseData(const GltfArrays& arrays, const json& accessor, const std::string& name,
                           std::uint64_t count, std::uint64_t elementBytes) {
  const json* viewIndex = Member(accessor, "bufferView");
  // An accessor without a view has no dense bytes to measure; any sparse part is checked
  // separately.
  if (viewIndex == nullptr) return "";
  if (!IsIndexBelow(viewIndex, CountOf(arrays.bufferViews))) {
    return NotOneOf(name, "its buffer view", CountOf(arrays.bufferViews), "buffer views");
  }
  const json& view = ViewOf(arrays, *viewIndex);
  // CheckView has confirmed that the stride is a size, so value() holds.
  const std::uint64_t stride = OptionalSize(view, "byteStride").value();
  if (stride != 0 && stride < elementBytes) return name + "'s elements overlap in its buffer view";
  const std::optional<std::uint64_t> offset = OptionalSize(accessor, "byteOffset");
  if (!offset) return name + " has a byte offset that is not a size";
  const std::uint64_t step = stride != 0 ? stride : elementBytes;
  // Example: count 3, stride 16, 12-byte elements gives 2 × 16 + 12 = 44 bytes, so offset 4 needs
  // a view of at least 48. count is at most 2^32-1 and step at most 252, so the product cannot
  // overflow.
  const std::uint64_t span = count == 0 ? 0 : (count - 1) * step + elementBytes;
  if (!Fits(*offset, span, ViewLength(view))) return name + " reaches beyond its buffer view";
  return "";
}

// A sparse accessor's indices and values are read from their views as packed arrays.
std::string CheckSparseData(const GltfArrays& arrays, const json& sparse, const std::string& name,
                            std::uint64_t count, std::uint64_t elementBytes) {
  const std::optional<std::uint64_t> changed = IndexValue(Member(sparse, "count"));
  // More replaced elements than the accessor holds is rejected; this also bounds changed for the
  // byte counts below.
  if (!changed || *changed > count) return name + " has a sparse count beyond its count";
  const std::array<std::pair<const char*, bool>, 2> parts{{{"indices", true}, {"values", false}}};
  for (const auto& [part, isIndices] : parts) {
    const json* entry = Member(sparse, part);
    const json* viewIndex = entry != nullptr ? Member(*entry, "bufferView") : nullptr;
    if (!IsIndexBelow(viewIndex, CountOf(arrays.bufferViews))) {
      return NotOneOf(name, std::string("the view of its sparse ") + part,
                      CountOf(arrays.bufferViews), "buffer views");
    }
    std::uint64_t bytesEach = elementBytes;
    if (isIndices) {
      // A missing or non-integer componentType yields 0, which fails the unsigned-integer test
      // below.
      const std::uint64_t type = IndexValue(Member(*entry, "componentType")).value_or(0);
      // Only unsigned byte, short and int may index; other types fall through to 0 and are
      // reported.
      const bool unsignedInteger = type == 5121 || type == 5123 || type == 5125;
      bytesEach = unsignedInteger ? ComponentBytes(type) : 0;
      if (bytesEach == 0) return name + " has sparse indices of no integer type";
    }
    const std::optional<std::uint64_t> offset = OptionalSize(*entry, "byteOffset");
    // Both parts are packed, so their size is changed × bytesEach. Example: 10 replaced elements
    // with 5123 indices need 20 bytes from the offset.
    if (!offset || !Fits(*offset, *changed * bytesEach, ViewLength(ViewOf(arrays, *viewIndex)))) {
      return name + "'s sparse " + part + " reach beyond their buffer view";
    }
  }
  return "";
}

}  // namespace

bool IsIndexBelow(const json* value, std::size_t count) {
  // Callers pass null for an absent member; a false result covers both absence and a value that is
  // out of range.
  const std::optional<std::uint64_t> index = IndexValue(value);
  return index && *index < count;
}

std::string NotOneOf(const std::string& owner, std::string_view field, std::size_t count,
                     std::string_view kind) {
  // Example: NotOneOf("node 3", "its mesh", 2, "meshes") gives "node 3: its mesh is not one of the
  // 2 meshes".
  return owner + ": " + std::string(field) + " is not one of the " + std::to_string(count) + " " +
         std::string(kind);
}

std::string Named(std::string_view kind, std::size_t index) {
  return std::string(kind) + " " + std::to_string(index);
}

std::uint64_t AccessorCount(const GltfArrays& arrays, std::uint64_t accessor) {
  // value() relies on CheckAccessors having run and having found a count for every accessor.
  return IndexValue(Member((*arrays.accessors)[accessor], "count")).value();
}

std::string CheckBuffersAndViews(const GltfArrays& arrays,
                                 std::optional<std::uint64_t> binaryChunkBytes,
                                 const ModelLimits& limits) {
  // Indexed by buffer, it holds the byte counts the views are measured against.
  std::vector<std::uint64_t> lengths;
  if (std::string problem = BufferLengths(arrays, binaryChunkBytes, limits, lengths);
      !problem.empty()) {
    return problem;
  }
  for (std::size_t view = 0; view < CountOf(arrays.bufferViews); ++view) {
    std::string problem =
        CheckView((*arrays.bufferViews)[view], Named("buffer view", view), lengths);
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string CheckAccessors(const GltfArrays& arrays, const ModelLimits& limits) {
  // Data of accessors without a view (sparse ones) is made up in memory, so it is counted.
  std::uint64_t madeUpBytes = 0;
  for (std::size_t index = 0; index < CountOf(arrays.accessors); ++index) {
    const json& accessor = (*arrays.accessors)[index];
    const std::string name = Named("accessor", index);
    const std::optional<std::uint64_t> count = IndexValue(Member(accessor, "count"));
    // Capping the count at 2^32-1 keeps the span and sparse byte products in the helpers well
    // inside 64 bits.
    if (!count || *count > std::numeric_limits<std::uint32_t>::max()) {
      return name + " has no usable count";
    }
    const std::optional<std::uint64_t> componentType =
        IndexValue(Member(accessor, "componentType"));
    // A missing componentType or an unknown type name makes the product 0.
    const std::uint64_t elementBytes = (componentType ? ComponentBytes(*componentType) : 0) *
                                       ComponentsOf(Member(accessor, "type"));
    if (elementBytes == 0) return name + " has an unknown component or element type";
    std::string problem = CheckDenseData(arrays, accessor, name, *count, elementBytes);
    const json* sparse = Member(accessor, "sparse");
    if (problem.empty() && sparse != nullptr) {
      problem = CheckSparseData(arrays, *sparse, name, *count, elementBytes);
      // Only sparse accessors without a view add to madeUpBytes, since their whole array is built
      // in memory. Dense accessors without a view are not counted.
      if (problem.empty() && Member(accessor, "bufferView") == nullptr) {
        madeUpBytes += *count * elementBytes;
        // The budget is shared across all accessors; each addition is at most about 2^38 bytes, so
        // the sum cannot overflow before the check.
        if (madeUpBytes > limits.maxFileBytes) problem = "sparse accessors too large";
      }
    }
    if (!problem.empty()) return problem;
  }
  return "";
}
