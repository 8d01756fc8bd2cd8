#include "render/mesh_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using Indices = std::vector<std::uint32_t>;
using Meshes = std::vector<std::unique_ptr<MESH>>;

constexpr int kSide = 16;  // quads along each side of the test grids

VERTEX At(double x, double y, double z) {
  VERTEX vertex;
  vertex.current = vertex.rest = {x, y, z, 1.0};
  return vertex;
}

// A grid of kSide × kSide quads over x, y in [0, kSide], raised to height(x, y) along z; one
// normal and texture coordinate, so that no seam stops the simplifier.
std::unique_ptr<MESH> Grid(const std::function<double(double, double)>& height) {
  auto mesh = std::make_unique<MESH>();
  for (int y = 0; y <= kSide; ++y) {
    for (int x = 0; x <= kSide; ++x) mesh->positions.push_back(At(x, y, height(x, y)));
  }
  mesh->normals = {At(0, 0, 1)};
  mesh->uvs = {{0.5, 0.5}};
  const auto index = [](int x, int y) { return y * (kSide + 1) + x; };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      mesh->faces.push_back(
          {{index(x, y), index(x + 1, y), index(x + 1, y + 1), index(x, y + 1)}, {0, 0, 0, 0},
           {0, 0, 0, 0}});
    }
  }
  return mesh;
}

std::unique_ptr<MESH> FlatGrid() {
  return Grid([](double, double) { return 0.0; });
}

// Raised like a cap of a sphere of radius 20: leaving out every other row and column would move
// the surface by about 0.025.
std::unique_ptr<MESH> CurvedGrid() {
  return Grid([](double x, double y) {
    const double across = x - kSide / 2.0, along = y - kSide / 2.0;
    return std::sqrt(400.0 - across * across - along * along);
  });
}

const VERTEX& PositionOf(const MESH& mesh, const MeshGeometry& geometry, std::uint32_t vertex) {
  return mesh.positions[static_cast<std::size_t>(geometry.vertexPositions[vertex])];
}

double SignedArea(const MESH& mesh, const MeshGeometry& geometry, const Indices& triangles) {
  double area = 0.0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vector4& a = PositionOf(mesh, geometry, triangles[t]).rest;
    const Vector4& b = PositionOf(mesh, geometry, triangles[t + 1]).rest;
    const Vector4& c = PositionOf(mesh, geometry, triangles[t + 2]).rest;
    area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return area;
}

std::set<std::int32_t> PositionsUsed(const MeshGeometry& geometry, const Indices& triangles) {
  std::set<std::int32_t> used;
  for (const std::uint32_t vertex : triangles) used.insert(geometry.vertexPositions[vertex]);
  return used;
}

Indices Simplified(const Meshes& meshes, const MeshGeometry& geometry, float tolerance) {
  return SimplifiedTriangles(meshes, *meshes[0], geometry, tolerance);
}

// A flat surface needs only the triangles that hold its outline: far fewer, covering the same
// area once, with every position of the outline still in place.
TEST(SimplifiedTriangles, AFlatGridKeepsItsOutlineAndAreaWithFarFewerTriangles) {
  Meshes meshes;
  meshes.push_back(FlatGrid());
  const MeshGeometry geometry = BuildMeshGeometry(*meshes[0]);
  const Indices drawn = Simplified(meshes, geometry, 0.01f);

  EXPECT_LT(drawn.size(), geometry.triangles.size() / 4);
  EXPECT_NEAR(SignedArea(*meshes[0], geometry, drawn), kSide * kSide, 1e-9);
  const std::set<std::int32_t> used = PositionsUsed(geometry, drawn);
  for (const int corner : {0, kSide, kSide * (kSide + 1), (kSide + 1) * (kSide + 1) - 1}) {
    EXPECT_TRUE(used.contains(corner)) << "corner position " << corner;
  }
}

// The further the surface may stray, the fewer triangles draw it; where it may not stray at all
// (no tolerance, or one below the tessellation's own bends), every triangle stays.
TEST(SimplifiedTriangles, ACurvedSurfaceLosesTrianglesOnlyAsFarAsTheToleranceAllows) {
  Meshes meshes;
  meshes.push_back(CurvedGrid());
  const MeshGeometry geometry = BuildMeshGeometry(*meshes[0]);
  const std::size_t all = geometry.triangles.size();

  EXPECT_EQ(Simplified(meshes, geometry, 0.0f), geometry.triangles);
  EXPECT_EQ(Simplified(meshes, geometry, 0.01f).size(), all);
  std::size_t previous = all;
  for (const float tolerance : {0.05f, 0.1f, 0.2f}) {
    const std::size_t count = Simplified(meshes, geometry, tolerance).size();
    EXPECT_LT(count, previous) << "tolerance " << tolerance;
    previous = count;
  }
}

// The left half follows joint 0 and the right half joint 1, the middle column both alike: no
// triangle drawn may reach across the middle, where a bend would tear or stretch it, and the
// middle column stays whole.
TEST(SimplifiedTriangles, PartsMovedByDifferentJointsStillMeetAlongTheirBorder) {
  Meshes meshes;
  meshes.push_back(FlatGrid());
  MESH& mesh = *meshes[0];
  for (VERTEX& vertex : mesh.positions) {
    const double middle = kSide / 2.0;
    if (vertex.rest.x < middle) vertex.influences = {{0, 1.0}};
    if (vertex.rest.x > middle) vertex.influences = {{1, 1.0}};
    if (vertex.rest.x == middle) vertex.influences = {{0, 0.5}, {1, 0.5}};
  }
  const MeshGeometry geometry = BuildMeshGeometry(mesh);
  const Indices drawn = Simplified(meshes, geometry, 0.01f);

  EXPECT_LT(drawn.size(), geometry.triangles.size() / 2);
  for (std::size_t t = 0; t + 2 < drawn.size(); t += 3) {
    double lowest = kSide, highest = 0;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const double x = PositionOf(mesh, geometry, drawn[t + corner]).rest.x;
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
    EXPECT_FALSE(lowest < kSide / 2.0 && highest > kSide / 2.0) << "triangle " << t / 3;
  }
  const std::set<std::int32_t> used = PositionsUsed(geometry, drawn);
  for (int y = 0; y <= kSide; ++y) {
    EXPECT_TRUE(used.contains(y * (kSide + 1) + kSide / 2)) << "middle of row " << y;
  }
}

// A blend target (a mouth opening, say) moves the corner's positions: the triangles it moves
// are drawn as they are, since a merge seen at rest would not hold once they move.
TEST(SimplifiedTriangles, TrianglesABlendTargetMovesAreDrawnAsTheyAre) {
  Meshes meshes;
  meshes.push_back(FlatGrid());
  meshes.push_back(FlatGrid());
  meshes[0]->blendTargets = {1};
  const auto moved = [](const VERTEX& vertex) { return vertex.rest.x <= 3 && vertex.rest.y <= 3; };
  for (VERTEX& vertex : meshes[1]->positions) {
    if (moved(vertex)) vertex.rest.z = 1.0;
  }
  const MeshGeometry geometry = BuildMeshGeometry(*meshes[0]);
  const Indices drawn = Simplified(meshes, geometry, 0.01f);

  std::multiset<Indices> drawnTriangles, movedTriangles;
  for (std::size_t t = 0; t + 2 < drawn.size(); t += 3) {
    drawnTriangles.insert(Indices(drawn.begin() + static_cast<std::ptrdiff_t>(t),
                                  drawn.begin() + static_cast<std::ptrdiff_t>(t + 3)));
  }
  const Indices& all = geometry.triangles;
  for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
    const Indices triangle(all.begin() + static_cast<std::ptrdiff_t>(t),
                           all.begin() + static_cast<std::ptrdiff_t>(t + 3));
    const bool touched = std::any_of(triangle.begin(), triangle.end(), [&](std::uint32_t v) {
      return moved((*meshes[1]).positions[static_cast<std::size_t>(geometry.vertexPositions[v])]);
    });
    if (touched) movedTriangles.insert(triangle);
  }
  ASSERT_EQ(movedTriangles.size(), 2u * 4 * 4);
  for (const Indices& triangle : movedTriangles) EXPECT_EQ(drawnTriangles.count(triangle), 1u);
  EXPECT_LT(drawn.size(), all.size());
}

TEST(SceneUnitsPerPixel, IsTheHeightOfAllMeshesOverTheWindowsHeight) {
  const struct {
    double bottom, top;
    int heightPixels;
    bool boundingBox;
    float expected;
  } cases[] = {
      {-50, 150, 400, false, 0.5f},
      {0, 10, 1000, false, 0.01f},
      {-50, 150, 400, true, 0.25f},  // a bounding box does not count: only the second mesh
      {0, 0, 400, false, 0.0f},      // no height: no tolerance
      {-50, 150, 0, false, 0.0f},    // no window
  };
  for (const auto& c : cases) {
    Meshes meshes;
    meshes.push_back(std::make_unique<MESH>());
    meshes[0]->positions = {At(0, c.bottom, 0), At(0, c.top, 0)};
    meshes[0]->isBoundingBox = c.boundingBox;
    if (c.boundingBox) {
      meshes.push_back(std::make_unique<MESH>());
      meshes[1]->positions = {At(0, 0, 0), At(3, 100, 0)};
    }
    EXPECT_FLOAT_EQ(SceneUnitsPerPixel(meshes, c.heightPixels), c.expected)
        << c.bottom << ".." << c.top << " over " << c.heightPixels;
  }
}

// The curved grid, 16 units high, in windows from large to small: the smaller the window, the
// fewer triangles are drawn; a window that shows a unit over 25 pixels draws them all, also after
// a smaller window chose fewer.
TEST(ChooseDetail, DrawsFewerTrianglesInSmallerWindows) {
  Meshes meshes;
  meshes.push_back(CurvedGrid());
  std::vector<MeshGeometry> geometry;
  BuildAllMeshGeometry(meshes, geometry);
  const std::size_t all = geometry[0].triangles.size();

  ChooseDetail(meshes, geometry, 400);
  EXPECT_EQ(geometry[0].drawnTriangles.size(), all);
  std::size_t previous = all;
  for (const int height : {80, 40, 20}) {
    ChooseDetail(meshes, geometry, height);
    EXPECT_LT(geometry[0].drawnTriangles.size(), previous) << height << " pixels";
    previous = geometry[0].drawnTriangles.size();
  }
  ChooseDetail(meshes, geometry, 400);
  EXPECT_EQ(geometry[0].drawnTriangles, geometry[0].triangles);
}

}  // namespace
