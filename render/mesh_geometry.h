// Each mesh's faces laid out for drawing with vertex arrays: one entry per face corner, in face
// order, with the position, normal, texture coordinate and vertex colour the corner is drawn
// with, and the triangles that fan out each polygon. Built once after the scene is read; per
// frame only the positions (and, where they are drawn, the outline and vertex colours) are
// refreshed, in place.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scene/scene_records.h"

struct FacePolygon {
  std::uint32_t firstCorner = 0;
  std::uint32_t cornerCount = 0;
};

struct MeshGeometry {
  // Per corner; positions and normals 3 floats, texture coordinates 2, colours 4.
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> texCoords;
  std::vector<float> colours;   // only for a mesh with vertex colours, else empty
  std::vector<float> outline;   // positions pushed out along the normals; only with an outline
  std::vector<std::uint32_t> triangles;  // three corner indices each
  std::vector<FacePolygon> faces;        // the polygons as read, for the wireframe

  // Per corner, where its values come from: the position's index, and the vertex colour in force
  // at the corner (−1: none yet, the material's colour).
  std::vector<std::int32_t> cornerPositions;
  std::vector<std::int32_t> cornerColours;

  std::size_t CornerCount() const { return cornerPositions.size(); }
};

// A face corner is drawn as the immediate-mode drawing of the polygon would draw it: a corner
// whose position index names no position is left out, while its colour, texture coordinate and
// normal, where they are valid, still become the current ones that later corners without their
// own inherit. A vertex colour counts only when its red is not negative. Polygons are split
// into triangle fans, which draws a convex polygon exactly as a polygon.
MeshGeometry BuildMeshGeometry(const MESH& mesh);
void BuildAllMeshGeometry(std::span<const std::unique_ptr<MESH>> meshes,
                          std::vector<MeshGeometry>& geometry);

// Copies the positions' current values to the corners, and refreshes the outline (position +
// the mesh's edge level × the corner's normal) when the mesh has one.
void UpdateCornerPositions(const MESH& mesh, MeshGeometry& geometry);

// The corners' colours for this frame: a vertex colour with its alpha times gain, or the
// material's colour before the mesh's first valid vertex colour. Nothing for a mesh without
// vertex colours.
void UpdateCornerColours(const MESH& mesh, const ColorRGBA& materialColour, float gain,
                         MeshGeometry& geometry);
