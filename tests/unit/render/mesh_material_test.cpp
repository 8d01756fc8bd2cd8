/*
 * Tests MaterialAt, which reads a mesh's material at a frame. The diffuse RGB starts from the mesh
 * colour, and any channel with a colour curve takes that curve times the diffuse curve instead.
 * Alpha is changed by the opacity and alpha offset curves, and the gain follows opacity. The
 * specular, ambient and emission colours pass through unchanged, and shininess is held within
 * 0..128.
 */
#include "render/mesh_material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/unit/anim/pose_fixtures.h"

#include "tests/unit/case_name.h"

namespace {

struct MaterialCase {
  const char* name;
  // Sets curves on a mesh whose colour is {0.2, 0.4, 0.6, 1}, the base for every expected diffuse.
  std::function<void(MESH&)> setUp;
  ColorRGBA diffuse;
  float gain;
};

class MaterialAtFrame : public testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialAtFrame, ComposesTheDiffuseColourFromTheCurves) {
  MESH mesh;
  mesh.color = {0.2f, 0.4f, 0.6f, 1.0f};
  GetParam().setUp(mesh);
  // Every case is read at frame 5.
  const MeshMaterial material = MaterialAt(mesh, 5);
  for (int channel = 0; channel < 4; ++channel) {
    EXPECT_FLOAT_EQ(material.diffuse[channel], GetParam().diffuse[channel]) << channel;
  }
  EXPECT_FLOAT_EQ(material.gain, GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, MaterialAtFrame,
    testing::Values(
        MaterialCase{"NoCurves", [](MESH&) {}, {0.2f, 0.4f, 0.6f, 1.0f}, 1.0f},
        MaterialCase{"ColourCurveWithoutDiffuseCurveIsZero",
                     [](MESH& m) { m.colorR = Constant(0.8); }, {0.0f, 0.4f, 0.6f, 1.0f}, 1.0f},
        MaterialCase{"ColourCurvesTimesDiffuse",
                     [](MESH& m) {
                       m.colorG = Constant(0.6);
                       m.colorB = Keys({{0, 0.0}, {10, 1.0}});  // 0.5 at frame 5
                       m.diffuse = Constant(0.5);
                     },
                     {0.2f, 0.3f, 0.25f, 1.0f}, 1.0f},
        MaterialCase{"OpacityThenOffset",
                     [](MESH& m) {
                       m.opacity = Constant(0.5);
                       m.alphaOffset = Constant(0.25);
                     },
                     {0.2f, 0.4f, 0.6f, 0.75f}, 0.5f}),
    CaseName<MaterialCase>);

TEST(MaterialAt, PassesTheOtherColoursAsRead) {
  MESH mesh;
  mesh.specularColor = {0.1f, 0.2f, 0.3f, 1.0f};
  mesh.ambientColor = {0.4f, 0.5f, 0.6f, 1.0f};
  mesh.incandescence = {0.7f, 0.8f, 0.9f, 1.0f};
  mesh.cosinePower = 20.0f;
  const MeshMaterial material = MaterialAt(mesh, 0);
  EXPECT_EQ(material.specular, mesh.specularColor);
  EXPECT_EQ(material.ambient, mesh.ambientColor);
  EXPECT_EQ(material.emission, mesh.incandescence);
  EXPECT_EQ(material.shininess, 20.0f);
}

// Outside 0..128 the pipeline refuses the exponent and keeps the previous mesh's.
TEST(MaterialAt, ShininessIsHeldWithinWhatThePipelineTakes) {
  MESH mesh;
  for (const auto& [power, expected] :
       {std::pair{200.0f, 128.0f}, std::pair{-5.0f, 0.0f}, std::pair{std::nanf(""), 0.0f}}) {
    mesh.cosinePower = power;
    EXPECT_EQ(MaterialAt(mesh, 0).shininess, expected) << power;
  }
}

}  // namespace
