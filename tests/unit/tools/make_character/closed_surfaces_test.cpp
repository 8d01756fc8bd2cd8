#include "tools/make_character/closed_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A unit cube's corners, and its six faces counter-clockwise seen from outside.
const std::vector<std::vector<std::int32_t>> kCubeFaces = {
    {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};

std::unique_ptr<MESH> Cube(std::vector<std::vector<std::int32_t>> faces) {
  auto mesh = std::make_unique<MESH>();
  for (int corner = 0; corner < 8; ++corner) {
    VERTEX vertex;
    vertex.rest = {static_cast<double>(((corner + 1) / 2) % 2), static_cast<double>(corner / 2 % 2),
                   static_cast<double>(corner / 4), 1};
    mesh->positions.push_back(vertex);
  }
  for (auto& corners : faces) mesh->faces.push_back({std::move(corners), {}, {}});
  return mesh;
}

std::vector<std::vector<std::int32_t>> Reversed(std::vector<std::vector<std::int32_t>> faces) {
  for (auto& face : faces) std::reverse(face.begin(), face.end());
  return faces;
}

TEST(ClosedSurfaces, OnlyAClosedSurfaceWoundOutwardIsDrawnSingleSided) {
  std::vector<std::vector<std::int32_t>> open = kCubeFaces;
  open.pop_back();
  std::vector<std::vector<std::int32_t>> flipped = kCubeFaces;
  std::reverse(flipped[0].begin(), flipped[0].end());
  const struct {
    const char* name;
    std::unique_ptr<MESH> mesh;
    bool closed;
  } cases[] = {{"cube", Cube(kCubeFaces), true},
               {"inside out", Cube(Reversed(kCubeFaces)), false},
               {"a face missing", Cube(open), false},
               {"one face turned the other way", Cube(flipped), false},
               {"no faces", Cube({}), false}};
  for (const auto& test : cases) {
    EXPECT_EQ(IsClosedAndOutward(*test.mesh), test.closed) << test.name;
  }
}

// A texture seam repeats a corner's place under another index; a pole collapses a quad's two
// corners into one place. The surface is still closed.
TEST(ClosedSurfaces, SeamsAndPolesStillClose) {
  const auto seamed = Cube(kCubeFaces);
  seamed->positions.push_back(seamed->positions[2]);  // index 8: corner 2 again
  seamed->faces[3].positionIndices = {8, 3, 7, 6};
  EXPECT_TRUE(IsClosedAndOutward(*seamed));

  // A square pyramid: the apex is the top face's four corners in one place.
  const auto pyramid = Cube(kCubeFaces);
  for (const int top : {4, 5, 6, 7}) pyramid->positions[top].rest = {0.5, 0.5, 1, 1};
  pyramid->faces.erase(pyramid->faces.begin() + 1);  // the top face, now a point
  EXPECT_TRUE(IsClosedAndOutward(*pyramid));
}

TEST(ClosedSurfaces, HiddenMeshesKeepBothSides) {
  CharacterModel model;
  auto drawn = Cube(kCubeFaces);
  auto hidden = Cube(kCubeFaces);
  hidden->visible = false;
  model.AddMesh(std::move(drawn));
  model.AddMesh(std::move(hidden));
  SingleSidedWhereClosed(model);
  EXPECT_EQ(model.meshes[0]->doubleSided, 0);
  EXPECT_EQ(model.meshes[1]->doubleSided, 1);
}

}  // namespace
