// Appends smooth parametric surfaces to a mesh: a grid of points of a function of (u, v) becomes
// quads with texture coordinates and normals, the normals averaged over the quads around each
// point so that the surface shades round. The mesh is the caller's; only its element lists grow.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/make_character/vec3.h"

struct MESH;

// A point of a surface for parameters u and v, both in [0, 1]. The outside is where
// ∂P/∂v × ∂P/∂u points: with u running counter-clockwise around the y axis seen from above
// (from the back, -z, through -x to the front) and v from top to bottom, away from the shape.
using SurfaceFunction = std::function<Vec3(double u, double v)>;

// The positions a call added, first to last (exclusive), for skinning them afterwards.
struct VertexRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// The part of the texture a surface shows: its u runs from left to right, its v from top to
// bottom. Texture coordinates count rows from the bottom of the picture, so the top is 1.
struct TextureWindow {
  double left = 0.0, top = 1.0, right = 1.0, bottom = 0.0;
};

// columns × rows quads over u, v in [0, 1], corners counter-clockwise seen from the outside.
// Points that the function puts at one place (a seam, a pole) share their averaged normal.
VertexRange AddSurface(MESH& mesh, int columns, int rows, const SurfaceFunction& surface,
                       const TextureWindow& texture = {});

// The positions, without faces, normals or texture coordinates: the corners of a box.
VertexRange AddBoxCorners(MESH& mesh, const Vec3& low, const Vec3& high);
