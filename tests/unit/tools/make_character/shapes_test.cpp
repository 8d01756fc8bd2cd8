/*
 * Checks AddSurface, which samples a SurfaceFunction over a grid and appends positions, normals,
 * uvs and quad faces to a mesh. It also checks the shape functions that feed it: Ellipsoid,
 * Capsule, Torus and Puff. Each case pairs a shape with a function that gives a point inside the
 * shape near any surface point, and outwardness is measured against that point.
 */
#include "tools/make_character/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "scene/scene_records.h"
#include "tests/unit/case_name.h"

namespace {

// Drops w.
Vec3 ToVec3(const Vector4& v) { return {v.x, v.y, v.z}; }

struct ShapeCase {
  const char* name;
  SurfaceFunction surface;
  // For a point of the surface, a point inside the shape near it: every normal points away.
  std::function<Vec3(const Vec3& point)> inside;
};

// The same centre for every point, for shapes that surround one point.
std::function<Vec3(const Vec3&)> Centre(const Vec3& centre) {
  return [=](const Vec3&) { return centre; };
}

// The nearest point of a torus's core circle about the y axis.
std::function<Vec3(const Vec3&)> RingCore(const Vec3& centre, double radius) {
  // Projects the point onto the ring's plane around the centre and scales it to the radius, e.g.
  // (8,1,0) around (0,1,0) with radius 5 gives (5,1,0).
  return [=](const Vec3& point) {
    const Vec3 out = Normalised(Vec3{point.x - centre.x, 0, point.z - centre.z});
    return centre + out * radius;
  };
}

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

// Normals point out of the shape and agree with the corners' winding, counter-clockwise seen
// from outside, which the program's back-face culling relies on.
TEST_P(ShapeTest, FacesAndNormalsPointOutward) {
  MESH mesh;
  // A 16 by 12 grid has 17 by 13 vertices, because the edge rows and columns are repeated, and 16
  // by 12 quads.
  const VertexRange range = AddSurface(mesh, 16, 12, GetParam().surface);
  EXPECT_EQ(range.last - range.first, 17 * 13);
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
  EXPECT_EQ(mesh.faces.size(), 16u * 12u);
  for (const VERTEX& position : mesh.positions) {
    // The index comes from the element's address, so it lines up with normals.
    const std::size_t i = static_cast<std::size_t>(&position - mesh.positions.data());
    const Vec3 normal = ToVec3(mesh.normals[i].rest);
    EXPECT_NEAR(Length(normal), 1.0, 1e-9);
    // A positive dot with the direction away from the inside point means the normal faces out.
    EXPECT_GT(Dot(normal, ToVec3(position.rest) - GetParam().inside(ToVec3(position.rest))), 0.0)
        << i;
  }
  for (const FACE& face : mesh.faces) {
    const Vec3 a = ToVec3(mesh.positions[face.positionIndices[0]].rest);
    const Vec3 b = ToVec3(mesh.positions[face.positionIndices[1]].rest);
    const Vec3 c = ToVec3(mesh.positions[face.positionIndices[2]].rest);
    const Vec3 d = ToVec3(mesh.positions[face.positionIndices[3]].rest);
    // The cross product of the diagonals follows the corner order, so it points out only for
    // counter-clockwise faces. At a pole two corners meet and the result is near zero, so those
    // faces are skipped.
    const Vec3 winding = Cross(c - a, d - b);
    if (Length(winding) < 1e-9) continue;  // a sliver at a pole
    EXPECT_GT(Dot(winding, a - GetParam().inside(a)), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(
        ShapeCase{"ellipsoid", Ellipsoid(Frame{{1, 2, 3}}, {4, 2, 3}), Centre({1, 2, 3})},
        ShapeCase{"capsule", Capsule({0, 5, 0}, {0, -5, 0}, 2, 1),
                  [](const Vec3& p) { return Vec3{0, std::clamp(p.y, -5.0, 5.0), 0}; }},
        ShapeCase{"torus", Torus(Frame{{0, 1, 0}}, 5, 1), RingCore({0, 1, 0}, 5)},
        ShapeCase{"puff",
                  Puff(Frame{}, [](double a) { return Vec3{3 * std::cos(a), 3 * std::sin(a), 0}; },
                       1),
                  Centre({0, 0, 0})}),
    CaseName<ShapeCase>);

TEST(ShapesTest, APoleSharesOneNormal) {
  MESH mesh;
  AddSurface(mesh, 8, 4, Ellipsoid(Frame{}, {1, 1, 1}));
  // With 8 columns the first row is 9 vertices, all at the top pole, and each must have the normal
  // (0,1,0).
  for (std::size_t column = 0; column <= 8; ++column) {
    const Vector4& top = mesh.normals[column].rest;
    EXPECT_NEAR(top.y, 1.0, 1e-12);
  }
}

TEST(ShapesTest, TextureWindowsMapTheTopToTheTopOfThePicture) {
  MESH mesh;
  // The window's first pair lands on the first vertex, the top, and its second pair on the last.
  AddSurface(mesh, 2, 2, Ellipsoid(Frame{}, {1, 1, 1}), {0.0, 2.0, 4.0, 0.0});
  EXPECT_EQ(mesh.uvs.front().u, 0.0);
  EXPECT_EQ(mesh.uvs.front().v, 2.0);
  EXPECT_EQ(mesh.uvs.back().u, 4.0);
  EXPECT_EQ(mesh.uvs.back().v, 0.0);
}

}  // namespace
