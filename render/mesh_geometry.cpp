/*
 * Turns a mesh's polygon faces into indexed vertex arrays for drawing. GeometryBuilder walks each
 * face's corners and carries colour, texture coordinate and normal forward as CurrentAttributes.
 * It merges corners whose key matches bit for bit into one vertex, and fans each face into
 * triangles. BuildMeshGeometry then sizes the per-frame position, outline and colour arrays;
 * UpdateVertexPositions and UpdateVertexColours refill them from the mesh's current state without
 * rebuilding the vertex set.
 */
#include "render/mesh_geometry.h"

#include <array>
#include <bit>
#include <unordered_map>

namespace {

template <typename T>
bool Names(const std::vector<T>& list, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// A corner with no entry gives −1, which Names rejects, so the attribute carried so far stays.
std::int32_t EntryOr(const std::vector<std::int32_t>& indices, std::size_t corner) {
  return corner < indices.size() ? indices[corner] : -1;
}

// What the polygon drawing carries from corner to corner: the last colour, texture coordinate
// and normal given, whether or not a vertex followed them.
struct CurrentAttributes {
  // −1 means no vertex colour; UpdateVertexColours uses the material colour for such a vertex.
  std::int32_t colour = -1;
  std::array<float, 2> texCoord{0, 0};
  std::array<float, 3> normal{0, 0, 1};
};

void TakeCornerAttributes(const MESH& mesh, const FACE& face, std::size_t corner,
                          CurrentAttributes& current) {
  const std::int32_t position = face.positionIndices[corner];
  // The colour is kept as the position's index into colors. A colour with negative red is passed
  // over, and the earlier colour stays current.
  if (Names(mesh.colors, position) && mesh.colors[static_cast<std::size_t>(position)].r >= 0.0) {
    current.colour = position;
  }
  const std::int32_t uv = EntryOr(face.uvIndices, corner);
  if (Names(mesh.uvs, uv)) {
    // current_ belongs to the builder, so a value given in one face carries into the next.
    const UVST& coordinate = mesh.uvs[static_cast<std::size_t>(uv)];
    current.texCoord = {static_cast<float>(coordinate.u), static_cast<float>(coordinate.v)};
  }
  const std::int32_t normal = EntryOr(face.normalIndices, corner);
  if (Names(mesh.normals, normal)) {
    // The normal is read from its current value when the geometry is built, and outlines keep
    // using that value afterwards.
    const Vector4& n = mesh.normals[static_cast<std::size_t>(normal)].current;
    current.normal = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  }
}

// What a corner is drawn with; corners that agree in all of it, bit for bit, share a vertex.
struct VertexKey {
  std::int32_t position;
  std::int32_t colour;
  std::array<float, 2> texCoord;
  std::array<float, 3> normal;

  // Comparing raw bits keeps equality and the hash consistent: 0.0 and −0.0 count as different,
  // and a NaN matches itself.
  std::array<std::uint32_t, 7> Bits() const {
    return {static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(colour),
            std::bit_cast<std::uint32_t>(texCoord[0]), std::bit_cast<std::uint32_t>(texCoord[1]),
            std::bit_cast<std::uint32_t>(normal[0]), std::bit_cast<std::uint32_t>(normal[1]),
            std::bit_cast<std::uint32_t>(normal[2])};
  }
  bool operator==(const VertexKey& other) const { return Bits() == other.Bits(); }
};

struct VertexKeyHash {
  std::size_t operator()(const VertexKey& key) const {
    std::size_t hash = 0;
    // Multiplying before the XOR makes the word order matter, so swapped values hash differently.
    for (const std::uint32_t word : key.Bits()) hash = hash * 1000003u ^ word;
    return hash;
  }
};

class GeometryBuilder {
 public:
  explicit GeometryBuilder(const MESH& mesh) : mesh_(mesh) {}

  // Attributes are taken even from a corner whose position is invalid, but only corners with a
  // valid position are stored and counted.
  void AddFace(const FACE& face) {
    const auto firstCorner = static_cast<std::uint32_t>(geometry_.corners.size());
    for (std::size_t corner = 0; corner < face.positionIndices.size(); ++corner) {
      TakeCornerAttributes(mesh_, face, corner, current_);
      const std::int32_t position = face.positionIndices[corner];
      if (!Names(mesh_.positions, position)) continue;
      geometry_.corners.push_back(
          VertexFor({position, current_.colour, current_.texCoord, current_.normal}));
    }
    const auto cornerCount = static_cast<std::uint32_t>(geometry_.corners.size()) - firstCorner;
    geometry_.faces.push_back({firstCorner, cornerCount});
    const std::uint32_t* corners = geometry_.corners.data() + firstCorner;
    // Fans from the first corner: corners a–e give (a,b,c), (a,c,d), (a,d,e). A face with fewer
    // than three kept corners adds no triangle but is still recorded.
    for (std::uint32_t corner = 1; corner + 1 < cornerCount; ++corner) {
      geometry_.triangles.insert(geometry_.triangles.end(),
                                 {corners[0], corners[corner], corners[corner + 1]});
    }
  }

  MeshGeometry Take() { return std::move(geometry_); }

 private:
  std::uint32_t VertexFor(const VertexKey& key) {
    // try_emplace offers the next free index; a repeated key returns the index already given.
    const auto [found, added] =
        vertices_.try_emplace(key, static_cast<std::uint32_t>(geometry_.VertexCount()));
    // Each new vertex is appended to every parallel array together, so vertex n is found at
    // texCoords[2n] and normals[3n].
    if (added) {
      geometry_.vertexPositions.push_back(key.position);
      geometry_.vertexColours.push_back(key.colour);
      geometry_.texCoords.insert(geometry_.texCoords.end(), key.texCoord.begin(),
                                 key.texCoord.end());
      geometry_.normals.insert(geometry_.normals.end(), key.normal.begin(), key.normal.end());
    }
    return found->second;
  }

  const MESH& mesh_;
  CurrentAttributes current_;
  MeshGeometry geometry_;
  std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash> vertices_;
};

}  // namespace

MeshGeometry BuildMeshGeometry(const MESH& mesh) {
  GeometryBuilder builder(mesh);
  for (const FACE& face : mesh.faces) builder.AddFace(face);
  MeshGeometry geometry = builder.Take();
  // Drawn triangles start as the full list until ChooseDetail reduces them.
  geometry.drawnTriangles = geometry.triangles;
  geometry.positions.resize(3 * geometry.VertexCount());
  // Outlines are only kept for meshes with a positive edge level.
  if (mesh.edgeLevel > 0.0) geometry.outline.resize(3 * geometry.VertexCount());
  // Colour storage exists only when the mesh has vertex colours; otherwise UpdateVertexColours
  // does nothing.
  if (!mesh.colors.empty()) geometry.colours.resize(4 * geometry.VertexCount());
  // Fills positions at once, so the geometry can be drawn before the first per-frame update.
  UpdateVertexPositions(mesh, geometry);
  return geometry;
}

void BuildAllMeshGeometry(std::span<const std::unique_ptr<MESH>> meshes,
                          std::vector<MeshGeometry>& geometry) {
  // One geometry per mesh, at the same index.
  geometry.clear();
  geometry.reserve(meshes.size());
  for (const auto& mesh : meshes) geometry.push_back(BuildMeshGeometry(*mesh));
}

void UpdateVertexPositions(const MESH& mesh, MeshGeometry& geometry) {
  const bool outlined = !geometry.outline.empty();
  const auto edge = static_cast<float>(mesh.edgeLevel);
  for (std::size_t vertex = 0; vertex < geometry.VertexCount(); ++vertex) {
    const Vector4& v =
        mesh.positions[static_cast<std::size_t>(geometry.vertexPositions[vertex])].current;
    float* position = &geometry.positions[3 * vertex];
    position[0] = static_cast<float>(v.x);
    position[1] = static_cast<float>(v.y);
    position[2] = static_cast<float>(v.z);
    if (!outlined) continue;
    const float* normal = &geometry.normals[3 * vertex];
    float* pushed = &geometry.outline[3 * vertex];
    // The outline is the position pushed along the normal by the edge level: (0, 1, 0) with normal
    // (0, 0, 1) and level 0.02 gives (0, 1, 0.02).
    for (int axis = 0; axis < 3; ++axis) pushed[axis] = position[axis] + edge * normal[axis];
  }
}

void UpdateVertexColours(const MESH& mesh, const ColorRGBA& materialColour, float gain,
                         MeshGeometry& geometry) {
  if (geometry.colours.empty()) return;
  for (std::size_t v = 0; v < geometry.VertexCount(); ++v) {
    float* colour = &geometry.colours[4 * v];
    const std::int32_t source = geometry.vertexColours[v];
    // A vertex without a colour takes the material colour unchanged; gain does not touch its
    // alpha.
    if (source < 0) {
      for (int channel = 0; channel < 4; ++channel) colour[channel] = materialColour[channel];
      continue;
    }
    const COLOR& vertex = mesh.colors[static_cast<std::size_t>(source)];
    colour[0] = static_cast<float>(vertex.r);
    colour[1] = static_cast<float>(vertex.g);
    colour[2] = static_cast<float>(vertex.b);
    // Only a vertex colour's alpha is scaled by gain: alpha 0.8 with gain 0.5 gives 0.4.
    colour[3] = static_cast<float>(gain * vertex.a);
  }
}
