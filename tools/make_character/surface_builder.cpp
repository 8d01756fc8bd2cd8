/*
 * Samples a surface function on a (columns + 1) × (rows + 1) grid, works out smoothed normals for
 * the grid, then appends one position, one normal and one texture coordinate per grid point, and
 * one quad face per grid cell. AddBoxCorners appends positions only. The returned ranges index
 * mesh.positions, for skinning afterwards.
 */
#include "tools/make_character/surface_builder.h"

#include <map>
#include <tuple>
#include <vector>

#include "scene/scene_records.h"

namespace {

VERTEX MakeVertex(const Vec3& v) {
  VERTEX vertex;
  // w is 1; normals also go through this record, so they carry w 1 too. current starts as a copy
  // of the rest pose.
  vertex.rest = {v.x, v.y, v.z, 1.0};
  vertex.current = vertex.rest;
  return vertex;
}

// Normals of the grid points: the area-weighted normals of the quads around each point, summed
// over every point at the same place, so that seams and poles shade without a crease.
std::vector<Vec3> GridNormals(const std::vector<Vec3>& points, int columns, int rows) {
  const int stride = columns + 1;
  std::vector<Vec3> sums(points.size());
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Vec3& a = points[row * stride + column];
      const Vec3& b = points[row * stride + column + 1];
      const Vec3& c = points[(row + 1) * stride + column + 1];
      const Vec3& d = points[(row + 1) * stride + column];
      // The diagonals' cross product is twice the quad's area along its normal; v runs d - a.
      const Vec3 normal = Cross(d - b, c - a);
      for (const int corner : {row * stride + column, row * stride + column + 1,
                               (row + 1) * stride + column + 1, (row + 1) * stride + column}) {
        sums[corner] += normal;
      }
    }
  }
  // Only points whose coordinates compare exactly equal are merged; at a pole where every column
  // gives the same point, one normal is summed from all the quads around it.
  std::map<std::tuple<double, double, double>, Vec3> byPlace;
  for (std::size_t i = 0; i < points.size(); ++i) {
    byPlace[{points[i].x, points[i].y, points[i].z}] += sums[i];
  }
  std::vector<Vec3> normals(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A zero sum stays zero through Normalised.
    normals[i] = Normalised(byPlace[{points[i].x, points[i].y, points[i].z}]);
  }
  return normals;
}

}  // namespace

VertexRange AddSurface(MESH& mesh, int columns, int rows, const SurfaceFunction& surface,
                       const TextureWindow& texture) {
  const int stride = columns + 1;
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(stride) * (rows + 1));
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      // The last column has u = 1, so a closed shape repeats its first column there; columns 4
      // gives u 0, 0.25, 0.5, 0.75, 1.
      points.push_back(surface(static_cast<double>(column) / columns,
                               static_cast<double>(row) / rows));
    }
  }
  const std::vector<Vec3> normals = GridNormals(points, columns, rows);

  // Each list's base is taken separately, because earlier calls such as AddBoxCorners can leave
  // the lists at different lengths.
  const auto base = static_cast<std::int32_t>(mesh.positions.size());
  const auto normalBase = static_cast<std::int32_t>(mesh.normals.size());
  const auto uvBase = static_cast<std::int32_t>(mesh.uvs.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    mesh.positions.push_back(MakeVertex(points[i]));
    mesh.normals.push_back(MakeVertex(normals[i]));
    // The column and row come back from the index: with stride 5, i = 7 is column 2, row 1.
    const double u = static_cast<double>(i % stride) / columns;
    const double v = static_cast<double>(i / stride) / rows;
    // With the default window, v = 0 maps to texture v 1, the top of the picture.
    mesh.uvs.push_back({texture.left + u * (texture.right - texture.left),
                        texture.top + v * (texture.bottom - texture.top)});
  }
  // Positions, normals and texture coordinates of one call run in step: a corner takes the same
  // offset into each list.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      FACE face;
      // Corners run down v, across u, then back up: counter-clockwise seen from the outside, given
      // the surface's orientation.
      for (const int corner : {row * stride + column, (row + 1) * stride + column,
                               (row + 1) * stride + column + 1, row * stride + column + 1}) {
        face.positionIndices.push_back(base + corner);
        face.uvIndices.push_back(uvBase + corner);
        face.normalIndices.push_back(normalBase + corner);
      }
      mesh.faces.push_back(std::move(face));
    }
  }
  return {base, static_cast<std::int32_t>(mesh.positions.size())};
}

VertexRange AddBoxCorners(MESH& mesh, const Vec3& low, const Vec3& high) {
  const auto base = static_cast<std::int32_t>(mesh.positions.size());
  for (int corner = 0; corner < 8; ++corner) {
    // Bit 0 picks x, bit 1 y, bit 2 z: corner 5 (binary 101) is high x, low y, high z.
    mesh.positions.push_back(MakeVertex({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                         corner & 4 ? high.z : low.z}));
  }
  return {base, base + 8};
}
