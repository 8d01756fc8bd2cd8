#include "render/mesh_geometry.h"

#include <array>

namespace {

template <typename T>
bool Names(const std::vector<T>& list, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

std::int32_t EntryOr(const std::vector<std::int32_t>& indices, std::size_t corner) {
  return corner < indices.size() ? indices[corner] : -1;
}

// What the polygon drawing carries from corner to corner: the last colour, texture coordinate
// and normal given, whether or not a vertex followed them.
struct CurrentAttributes {
  std::int32_t colour = -1;
  std::array<float, 2> texCoord{0, 0};
  std::array<float, 3> normal{0, 0, 1};
};

void TakeCornerAttributes(const MESH& mesh, const FACE& face, std::size_t corner,
                          CurrentAttributes& current) {
  const std::int32_t position = face.positionIndices[corner];
  if (Names(mesh.colors, position) && mesh.colors[static_cast<std::size_t>(position)].r >= 0.0) {
    current.colour = position;
  }
  const std::int32_t uv = EntryOr(face.uvIndices, corner);
  if (Names(mesh.uvs, uv)) {
    const UVST& coordinate = mesh.uvs[static_cast<std::size_t>(uv)];
    current.texCoord = {static_cast<float>(coordinate.u), static_cast<float>(coordinate.v)};
  }
  const std::int32_t normal = EntryOr(face.normalIndices, corner);
  if (Names(mesh.normals, normal)) {
    const Vector4& n = mesh.normals[static_cast<std::size_t>(normal)].current;
    current.normal = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  }
}

void AddFace(const MESH& mesh, const FACE& face, CurrentAttributes& current,
             MeshGeometry& geometry) {
  const auto firstCorner = static_cast<std::uint32_t>(geometry.CornerCount());
  std::uint32_t cornerCount = 0;
  for (std::size_t corner = 0; corner < face.positionIndices.size(); ++corner) {
    TakeCornerAttributes(mesh, face, corner, current);
    const std::int32_t position = face.positionIndices[corner];
    if (!Names(mesh.positions, position)) continue;
    geometry.cornerPositions.push_back(position);
    geometry.cornerColours.push_back(current.colour);
    geometry.texCoords.insert(geometry.texCoords.end(), current.texCoord.begin(),
                              current.texCoord.end());
    geometry.normals.insert(geometry.normals.end(), current.normal.begin(), current.normal.end());
    ++cornerCount;
  }
  geometry.faces.push_back({firstCorner, cornerCount});
  for (std::uint32_t corner = 1; corner + 1 < cornerCount; ++corner) {
    geometry.triangles.insert(geometry.triangles.end(),
                              {firstCorner, firstCorner + corner, firstCorner + corner + 1});
  }
}

}  // namespace

MeshGeometry BuildMeshGeometry(const MESH& mesh) {
  MeshGeometry geometry;
  CurrentAttributes current;
  for (const FACE& face : mesh.faces) AddFace(mesh, face, current, geometry);
  geometry.positions.resize(3 * geometry.CornerCount());
  if (mesh.edgeLevel > 0.0) geometry.outline.resize(3 * geometry.CornerCount());
  if (!mesh.colors.empty()) geometry.colours.resize(4 * geometry.CornerCount());
  UpdateCornerPositions(mesh, geometry);
  return geometry;
}

void BuildAllMeshGeometry(std::span<const std::unique_ptr<MESH>> meshes,
                          std::vector<MeshGeometry>& geometry) {
  geometry.clear();
  geometry.reserve(meshes.size());
  for (const auto& mesh : meshes) geometry.push_back(BuildMeshGeometry(*mesh));
}

void UpdateCornerPositions(const MESH& mesh, MeshGeometry& geometry) {
  const bool outlined = !geometry.outline.empty();
  const auto edge = static_cast<float>(mesh.edgeLevel);
  for (std::size_t corner = 0; corner < geometry.CornerCount(); ++corner) {
    const Vector4& v =
        mesh.positions[static_cast<std::size_t>(geometry.cornerPositions[corner])].current;
    float* position = &geometry.positions[3 * corner];
    position[0] = static_cast<float>(v.x);
    position[1] = static_cast<float>(v.y);
    position[2] = static_cast<float>(v.z);
    if (!outlined) continue;
    const float* normal = &geometry.normals[3 * corner];
    float* pushed = &geometry.outline[3 * corner];
    for (int axis = 0; axis < 3; ++axis) pushed[axis] = position[axis] + edge * normal[axis];
  }
}

void UpdateCornerColours(const MESH& mesh, const ColorRGBA& materialColour, float gain,
                         MeshGeometry& geometry) {
  if (geometry.colours.empty()) return;
  for (std::size_t corner = 0; corner < geometry.CornerCount(); ++corner) {
    float* colour = &geometry.colours[4 * corner];
    const std::int32_t source = geometry.cornerColours[corner];
    if (source < 0) {
      for (int channel = 0; channel < 4; ++channel) colour[channel] = materialColour[channel];
      continue;
    }
    const COLOR& vertex = mesh.colors[static_cast<std::size_t>(source)];
    colour[0] = static_cast<float>(vertex.r);
    colour[1] = static_cast<float>(vertex.g);
    colour[2] = static_cast<float>(vertex.b);
    colour[3] = static_cast<float>(gain * vertex.a);
  }
}
