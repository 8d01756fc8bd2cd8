/*
 * Tests DrawnInPass at frame 3. The normal pass draws visible meshes and the pick pass draws
 * hidden ones. A visibility curve at exactly zero keeps a mesh out of both passes. A small
 * positive or a negative curve value leaves a visible mesh in the normal pass.
 */
#include "render/mesh_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/scene_records.h"
#include "tests/unit/anim/pose_fixtures.h"

#include "tests/unit/case_name.h"

namespace {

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
  // NaN in the table means no curve is set, so the mesh keeps its default visibility.
  if (!std::isnan(GetParam().visibility)) mesh.visibility = Constant(GetParam().visibility);
  EXPECT_EQ(DrawnInPass(mesh, false, 3), GetParam().drawnInNormalPass);
  EXPECT_EQ(DrawnInPass(mesh, true, 3), GetParam().drawnInPickPass);
}

// Detected with std::isnan, since NaN never compares equal to itself.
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
