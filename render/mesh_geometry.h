// Each mesh's faces laid out for drawing with vertex arrays: one vertex for each different
// combination of position, normal, texture coordinate and vertex colour that a face corner is
// drawn with (corners of neighbouring faces that agree share one), the triangles that fan out
// each polygon as indices into them, and each polygon's corners for the wireframe. Built once
// after the scene is read, the triangles drawn chosen again for each window's size; per frame
// only the positions (and, where they are drawn, the outline and vertex colours) are refreshed,
// in place.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scene/scene_records.h"

struct FacePolygon {
  std::uint32_t firstCorner = 0;  // into MeshGeometry::corners
  std::uint32_t cornerCount = 0;
};

struct MeshGeometry {
  // Per vertex; positions and normals 3 floats, texture coordinates 2, colours 4.
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> texCoords;
  std::vector<float> colours;   // only for a mesh with vertex colours, else empty
  std::vector<float> outline;   // positions pushed out along the normals; only with an outline
  std::vector<std::uint32_t> triangles;  // three vertex indices each
  std::vector<std::uint32_t> drawnTriangles;  // the same, or fewer for a small window
  std::vector<std::uint32_t> corners;    // each polygon's corners in order, as vertex indices
  std::vector<FacePolygon> faces;        // the polygons as read, for the wireframe

  // Per vertex, where its values come from: the position's index, and the vertex colour in force
  // at its corners (-1: none yet, the material's colour).
  std::vector<std::int32_t> vertexPositions;
  std::vector<std::int32_t> vertexColours;

  std::size_t VertexCount() const { return vertexPositions.size(); }
};

// A face corner is drawn as the immediate-mode drawing of the polygon would draw it: a corner
// whose position index names no position is left out, while its colour, texture coordinate and
// normal, where they are valid, still become the current ones that later corners without their
// own inherit. A vertex colour counts only when its red is not negative. Polygons are split
// into triangle fans, which draws a convex polygon exactly as a polygon.
MeshGeometry BuildMeshGeometry(const MESH& mesh);
void BuildAllMeshGeometry(std::span<const std::unique_ptr<MESH>> meshes,
                          std::vector<MeshGeometry>& geometry);

// Copies the positions' current values to the vertices, and refreshes the outline (position +
// the mesh's edge level × the vertex's normal) when the mesh has one.
void UpdateVertexPositions(const MESH& mesh, MeshGeometry& geometry);

// The vertices' colours for this frame: a vertex colour with its alpha times gain, or the
// material's colour before the mesh's first valid vertex colour. Nothing for a mesh without
// vertex colours.
void UpdateVertexColours(const MESH& mesh, const ColorRGBA& materialColour, float gain,
                         MeshGeometry& geometry);
