#include "render/mesh_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/scene_records.h"
#include "tests/unit/anim/pose_fixtures.h"

#include "tests/unit/case_name.h"

namespace {

struct PickColourCase {
  std::int32_t mesh;
  std::array<std::uint8_t, 3> colour;
};

class PickColours : public testing::TestWithParam<PickColourCase> {};

TEST_P(PickColours, CountInBase64DigitsFromOne) {
  EXPECT_EQ(PickColour(GetParam().mesh), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Meshes, PickColours,
                         testing::Values(PickColourCase{0, {4, 0, 0}},
                                         PickColourCase{62, {252, 0, 0}},
                                         PickColourCase{63, {0, 4, 0}},
                                         PickColourCase{4094, {252, 252, 0}},
                                         PickColourCase{4095, {0, 0, 4}},
                                         PickColourCase{262143, {0, 0, 0}}));  // 64³ wraps round

struct PassCase {
  const char* name;
  bool visible;
  double visibility;  // NaN for no visibility curve
  bool drawnInNormalPass;
  bool drawnInPickPass;
};

class PassSelection : public testing::TestWithParam<PassCase> {};

TEST_P(PassSelection, NormalPassDrawsVisibleMeshesPickPassHiddenOnes) {
  MESH mesh;
  mesh.visible = GetParam().visible;
  if (!std::isnan(GetParam().visibility)) mesh.visibility = Constant(GetParam().visibility);
  EXPECT_EQ(DrawnInPass(mesh, false, 3), GetParam().drawnInNormalPass);
  EXPECT_EQ(DrawnInPass(mesh, true, 3), GetParam().drawnInPickPass);
}

constexpr double kNoCurve = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Meshes, PassSelection,
    testing::Values(PassCase{"Visible", true, kNoCurve, true, false},
                    PassCase{"Hidden", false, kNoCurve, false, true},
                    PassCase{"VisibleCurveZero", true, 0.0, false, false},
                    PassCase{"HiddenCurveZero", false, 0.0, false, false},
                    PassCase{"CurveBarelyAboveZero", true, 0.001, true, false},
                    PassCase{"CurveNegative", true, -1.0, true, false}),
    CaseName<PassCase>);

}  // namespace
