// Face lines, whose indices can be judged only once the whole mesh is read.
#include <algorithm>
#include <cstring>

#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

namespace {

enum Element { kPosition = 0, kUv = 1, kNormal = 2 };

// A 1-based index as the reader stores it: 0-based, wrapping where the lowest index would
// overflow.
std::int32_t ZeroBased(const char* text) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLeadingInt(text)) - 1u);
}

// One corner, "p/t/n"; missing parts give -1.
std::array<std::int32_t, 3> CornerIndices(const std::string& group) {
  const char* text = group.c_str();
  std::array<std::int32_t, 3> indices{ZeroBased(text), -1, -1};
  const char* firstSlash = std::strchr(text, '/');
  if (firstSlash == nullptr) return indices;
  indices[kUv] = ZeroBased(firstSlash + 1);
  const char* secondSlash = std::strchr(firstSlash + 1, '/');
  if (secondSlash != nullptr) indices[kNormal] = ZeroBased(secondSlash + 1);
  return indices;
}

void CheckRange(CheckState& state, const FaceIndexRange& face, Element element,
                std::int64_t count) {
  static const char* const kNames[] = {"position", "texture coordinate", "normal"};
  // -1 is "none" for the optional parts; a corner always needs a position.
  const std::int32_t lowestAllowed = element == kPosition ? 0 : -1;
  const std::string what = std::string(kNames[element]) + " index ";
  if (face.highest[element] >= count) {
    Report(state, face.line, "face-index",
           what + Number(std::int64_t{face.highest[element]} + 1) + " is beyond the mesh's " +
               Number(count) + " " + kNames[element] + (count == 1 ? "" : "s"));
  } else if (face.lowest[element] < lowestAllowed) {
    Report(state, face.line, "face-index",
           what + Number(std::int64_t{face.lowest[element]} + 1) + " names no " + kNames[element] +
               ": indices start at 1");
  }
}

}  // namespace

void CheckFaceLine(CheckState& state) {
  const int corners = state.wordCount > 2 ? state.wordCount - 2 : 0;
  FaceIndexRange face;
  face.line = state.lineNumber;
  for (int corner = 0; corner < corners; ++corner) {
    const std::array<std::int32_t, 3> indices =
        CornerIndices(ReadToken(state, kFaceGroupLimit, "a face corner"));
    for (int element = 0; element < 3; ++element) {
      face.lowest[element] =
          corner == 0 ? indices[element] : std::min(face.lowest[element], indices[element]);
      face.highest[element] =
          corner == 0 ? indices[element] : std::max(face.highest[element], indices[element]);
    }
  }
  if (corners > 0) state.pendingFaces.push_back(face);
}

void CheckPendingFaces(CheckState& state) {
  if (state.node.meshIndex >= 0 && !state.pendingFaces.empty()) {
    const MeshCounts& mesh = state.meshes[static_cast<std::size_t>(state.node.meshIndex)];
    // A mesh without texture coordinates gets one (0, 0) per position after loading.
    const std::int64_t uvs = mesh.uvs == 0 ? mesh.positions : mesh.uvs;
    for (const FaceIndexRange& face : state.pendingFaces) {
      CheckRange(state, face, kPosition, mesh.positions);
      CheckRange(state, face, kUv, uvs);
      CheckRange(state, face, kNormal, mesh.normals);
    }
  }
  state.pendingFaces.clear();
}
