#include "render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using Floats = std::vector<float>;
using Indices = std::vector<std::uint32_t>;

VERTEX At(double x, double y, double z) {
  VERTEX vertex;
  vertex.current = vertex.rest = {x, y, z, 1.0};
  return vertex;
}

FACE Face(std::vector<std::int32_t> positions, std::vector<std::int32_t> uvs,
          std::vector<std::int32_t> normals) {
  return {std::move(positions), std::move(uvs), std::move(normals)};
}

// Five positions along X, two normals, two texture coordinates.
std::unique_ptr<MESH> Strip() {
  auto mesh = std::make_unique<MESH>();
  for (int i = 0; i < 5; ++i) mesh->positions.push_back(At(i, 0, 0));
  mesh->normals = {At(0, 1, 0), At(0, 0, -1)};
  mesh->uvs = {{0.25, 0.5}, {0.75, 1.0}};
  return mesh;
}

TEST(BuildMeshGeometry, PolygonsFanIntoTrianglesOverTheVerticesTheirCornersShare) {
  const auto strip = Strip();
  MESH& mesh = *strip;
  mesh.faces = {Face({0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 1, 1}),
                Face({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
                Face({4, 3}, {0, 0}, {0, 0})};
  const MeshGeometry geometry = BuildMeshGeometry(mesh);
  // The second face's first corner is drawn as the first face's is; the line's two corners as
  // the second face's last two.
  EXPECT_EQ(geometry.VertexCount(), 8u);
  EXPECT_EQ(geometry.corners, (Indices{0, 1, 2, 3, 0, 4, 5, 6, 7, 7, 6}));
  EXPECT_EQ(geometry.triangles, (Indices{0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 6, 0, 6, 7}));
  EXPECT_EQ(geometry.drawnTriangles, geometry.triangles);  // until a window chooses fewer
  ASSERT_EQ(geometry.faces.size(), 3u);
  EXPECT_EQ(geometry.faces[2].firstCorner, 9u);
  EXPECT_EQ(geometry.faces[2].cornerCount, 2u);  // a line: in the wireframe, not filled
  EXPECT_EQ(Floats(geometry.positions.begin(), geometry.positions.begin() + 12),
            (Floats{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}));
  EXPECT_EQ(Floats(geometry.normals.begin(), geometry.normals.begin() + 12),
            (Floats{0, 1, 0, 0, 1, 0, 0, 0, -1, 0, 0, -1}));
  EXPECT_EQ(Floats(geometry.texCoords.begin(), geometry.texCoords.begin() + 8),
            (Floats{0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}));
}

// Two quads side by side share the edge's two vertices where they draw it alike; a hard edge
// (other normals) or a texture seam (other coordinates) keeps a vertex for each side.
TEST(BuildMeshGeometry, NeighboursShareAnEdgeOnlyWhereItIsDrawnAlike) {
  const struct {
    const char* edge;
    std::vector<std::int32_t> secondNormals, secondUvs;
    std::size_t vertices;
  } cases[] = {{"smooth", {0, 0, 0, 0}, {0, 0, 0, 0}, 6},
               {"hard", {1, 1, 1, 1}, {0, 0, 0, 0}, 8},
               {"seam", {0, 0, 0, 0}, {1, 1, 1, 1}, 8}};
  for (const auto& test : cases) {
    auto mesh = Strip();
    mesh->positions.push_back(At(0, 1, 0));
    mesh->positions.push_back(At(1, 1, 0));
    mesh->faces = {Face({0, 1, 6, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}),
                   Face({1, 2, 3, 6}, test.secondUvs, test.secondNormals)};
    EXPECT_EQ(BuildMeshGeometry(*mesh).VertexCount(), test.vertices) << test.edge;
  }
}

// As a polygon drawn corner by corner: what a corner lacks, it inherits from the corners before
// it, even from one whose position was bad and so was left out.
TEST(BuildMeshGeometry, CornersInheritWhatTheyLackFromEarlierCorners) {
  const auto strip = Strip();
  MESH& mesh = *strip;
  mesh.faces = {Face({0, 99, 1, 2, -1}, {-1, 1, -1, 7, 0}, {-1, 1, -1, 5, 0})};
  const MeshGeometry geometry = BuildMeshGeometry(mesh);
  EXPECT_EQ(geometry.vertexPositions, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(geometry.normals, (Floats{0, 0, 1, 0, 0, -1, 0, 0, -1}));
  EXPECT_EQ(geometry.texCoords, (Floats{0, 0, 0.75f, 1, 0.75f, 1}));
  EXPECT_EQ(geometry.triangles, (Indices{0, 1, 2}));
}

TEST(BuildMeshGeometry, FaceListsOfUnequalLengthAreReadSafely) {
  const auto strip = Strip();
  MESH& mesh = *strip;
  mesh.faces = {Face({0, 1, 2}, {}, {0})};
  const MeshGeometry geometry = BuildMeshGeometry(mesh);
  EXPECT_EQ(geometry.normals, (Floats{0, 1, 0, 0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(geometry.texCoords, (Floats{0, 0, 0, 0, 0, 0}));
}

TEST(UpdateVertexPositions, FollowsTheDeformedPositionsAndTheOutlineAlongTheNormals) {
  const auto strip = Strip();
  MESH& mesh = *strip;
  mesh.edgeLevel = 0.5;
  mesh.faces = {Face({0, 1, 2}, {0, 0, 0}, {0, 0, 1})};
  MeshGeometry geometry = BuildMeshGeometry(mesh);
  mesh.positions[1].current = {7, 8, 9, 1};
  UpdateVertexPositions(mesh, geometry);
  EXPECT_EQ(geometry.positions, (Floats{0, 0, 0, 7, 8, 9, 2, 0, 0}));
  EXPECT_EQ(geometry.outline, (Floats{0, 0.5f, 0, 7, 8.5f, 9, 2, 0, -0.5f}));
}

TEST(BuildMeshGeometry, OnlyMeshesThatDrawThemGetOutlinesAndVertexColours) {
  const auto strip = Strip();
  MESH& mesh = *strip;
  mesh.faces = {Face({0, 1, 2}, {0, 0, 0}, {0, 0, 0})};
  const MeshGeometry plain = BuildMeshGeometry(mesh);
  EXPECT_TRUE(plain.outline.empty());
  EXPECT_TRUE(plain.colours.empty());
}

TEST(UpdateVertexColours, VertexColoursWithGainOrTheMaterialBeforeTheFirst) {
  const auto strip = Strip();
  MESH& mesh = *strip;
  // Position 1's colour has a negative red, so it is not applied: its vertex keeps the colour
  // before it, here still the material's.
  mesh.colors = {{-1, 0, 0, 1}, {-1, 0, 0, 1}, {0.2, 0.4, 0.6, 0.5}, {0.9, 0.8, 0.7, 1.0}};
  mesh.faces = {Face({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0})};
  MeshGeometry geometry = BuildMeshGeometry(mesh);
  UpdateVertexColours(mesh, {1, 1, 1, 0.25f}, 0.5f, geometry);
  EXPECT_EQ(geometry.colours, (Floats{1, 1, 1, 0.25f, 1, 1, 1, 0.25f, 0.2f, 0.4f, 0.6f, 0.25f,
                                      0.9f, 0.8f, 0.7f, 0.5f, 0.9f, 0.8f, 0.7f, 0.5f}));
}

TEST(BuildAllMeshGeometry, OneEntryPerMeshInModelOrder) {
  std::vector<std::unique_ptr<MESH>> meshes;
  for (int count : {3, 0, 4}) {
    auto mesh = Strip();
    std::vector<std::int32_t> corners(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) corners[static_cast<std::size_t>(i)] = i;
    if (count > 0) mesh->faces = {Face(corners, {}, {})};
    meshes.push_back(std::move(mesh));
  }
  std::vector<MeshGeometry> geometry;
  BuildAllMeshGeometry(meshes, geometry);
  ASSERT_EQ(geometry.size(), 3u);
  EXPECT_EQ(geometry[0].VertexCount(), 3u);
  EXPECT_EQ(geometry[1].VertexCount(), 0u);
  EXPECT_EQ(geometry[2].VertexCount(), 4u);
}

}  // namespace
