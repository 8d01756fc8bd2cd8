// A level of detail chosen by the window's size: the software renderer's cost grows with the
// triangles drawn, and a character seen in a small window has many that span less than a pixel.
// Simplifying only chooses fewer triangles among the mesh's own vertices, so every position,
// normal, texture coordinate, skin weight and blend target stays as it is, and the wireframe
// still shows every polygon.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "render/mesh_geometry.h"
#include "scene/scene_records.h"

// The triangles that draw `geometry` within `tolerance` scene units of all its triangles. The
// surface is simplified in parts moved alike (by one dominant joint; a triangle that a blend
// target moves stays as it is) whose borders stay in place, so that no merge makes one part
// follow the motion of another; seams of normals and texture coordinates are kept too.
// `meshes` are the model's, where the blend targets are found.
std::vector<std::uint32_t> SimplifiedTriangles(std::span<const std::unique_ptr<MESH>> meshes,
                                               const MESH& mesh, const MeshGeometry& geometry,
                                               float tolerance);

// The scene units one pixel spans when the scene's meshes, at rest, fill a window `heightPixels`
// high, as a character's camera frames it: the tallest extent of all meshes' positions over the
// height. A character framed smaller than its window only gets a finer tolerance.
float SceneUnitsPerPixel(std::span<const std::unique_ptr<MESH>> meshes, int heightPixels);

// Sets every mesh's drawn triangles for a window of the given height.
void ChooseDetail(std::span<const std::unique_ptr<MESH>> meshes,
                  std::vector<MeshGeometry>& geometry, int heightPixels);
