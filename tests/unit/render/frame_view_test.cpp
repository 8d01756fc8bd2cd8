#include "render/frame_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "scene/scene_records.h"
#include "tests/unit/anim/pose_fixtures.h"

#include "tests/unit/case_name.h"

namespace {

constexpr double kTolerance = 1e-9;

struct Ndc {
  double x, y, z, w;
};

// A model point through view and projection, divided by w.
Ndc Project(const FrameView& view, double x, double y, double z) {
  Vector4 point{x, y, z, 1.0};
  TransformPoint(point, view.view);
  TransformPoint(point, view.projection);
  return {point.x / point.w, point.y / point.w, point.z / point.w, point.w};
}

struct DepthCase {
  const char* name;
  DepthRange range;
  int nearPlane;
  int farPlane;
};

class DepthRanges : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthRanges, FollowTheViewingDistanceNeverCloserThanOne) {
  EXPECT_EQ(GetParam().range.nearPlane, GetParam().nearPlane);
  EXPECT_EQ(GetParam().range.farPlane, GetParam().farPlane);
}

constexpr int kIntMax = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(
    Views, DepthRanges,
    testing::Values(DepthCase{"DefaultPulledBack200", DefaultDepthRange(-200.0f), 100, 600},
                    DepthCase{"DefaultAfterLoading", DefaultDepthRange(0.0f), 1, 501},
                    DepthCase{"DefaultPulledBack50", DefaultDepthRange(-50.0f), 1, 501},
                    DepthCase{"DefaultBeyondIntRange", DefaultDepthRange(-1e30f), kIntMax,
                              kIntMax},
                    DepthCase{"CameraAt300", CameraDepthRange(300.0, 0.0f), 100, 700},
                    DepthCase{"CameraCloserThanTheMargin", CameraDepthRange(150.0, 0.0f), 1,
                              601},
                    DepthCase{"CameraAtNaN", CameraDepthRange(std::nan(""), 0.0f), 1, 601}),
    CaseName<DepthCase>);

TEST(DefaultView, Sees54DegreesFromTheViewTranslationBetweenItsPlanes) {
  ViewInputs inputs;
  inputs.viewTranslation = {0.0f, 0.0f, -200.0f};
  inputs.aspect = 0.75;
  const FrameView view = ViewForFrame(inputs);
  EXPECT_FALSE(view.headTracked);
  // Near 100 and far 600 from the eye, which the translation puts 200 in front of the origin.
  EXPECT_NEAR(Project(view, 0, 0, 100).z, -1.0, kTolerance);
  EXPECT_NEAR(Project(view, 0, 0, -400).z, 1.0, kTolerance);
  const double halfHeight = 200 * std::tan(27.0 * std::numbers::pi / 180.0);  // at z = 0
  const Ndc top = Project(view, 0, halfHeight, 0);
  EXPECT_NEAR(top.x, 0.0, kTolerance);
  EXPECT_NEAR(top.y, 1.0, kTolerance);
  EXPECT_NEAR(Project(view, halfHeight * 0.75, 0, 0).x, 1.0, kTolerance);
}

std::unique_ptr<CAMERA> CameraAt(double x, double y, double z, double turnY, double fieldOfView) {
  auto camera = std::make_unique<CAMERA>();
  camera->translateX = Constant(x);
  camera->translateY = Constant(y);
  camera->translateZ = Constant(z);
  camera->rotateY = Constant(turnY);
  camera->vfov = fieldOfView;
  return camera;
}

TEST(CameraView, LooksDownItsOwnAxisWithItsFieldOfView) {
  const auto camera = CameraAt(10, 20, 300, 0, 40);
  ViewInputs inputs;
  inputs.camera = camera.get();
  const FrameView view = ViewForFrame(inputs);
  const Ndc centre = Project(view, 10, 20, 0);
  EXPECT_NEAR(centre.x, 0.0, kTolerance);
  EXPECT_NEAR(centre.y, 0.0, kTolerance);
  EXPECT_NEAR(Project(view, 10, 20 + 300 * std::tan(20.0 * std::numbers::pi / 180.0), 0).y, 1.0,
              1e-6);
  // Near plane 100 in front of the camera.
  EXPECT_NEAR(Project(view, 10, 20, 200).z, -1.0, kTolerance);
}

TEST(CameraView, TurnedCameraLooksAtWhatIsInFrontOfIt) {
  // Turned 90° about Y, a camera looks along −X: from (300, 0, 0) it sees the origin dead ahead.
  const auto camera = CameraAt(300, 0, 0, 90, 40);
  ViewInputs inputs;
  inputs.camera = camera.get();
  const FrameView view = ViewForFrame(inputs);
  const Ndc origin = Project(view, 0, 0, 0);
  EXPECT_NEAR(origin.x, 0.0, 1e-6);
  EXPECT_NEAR(origin.y, 0.0, 1e-6);
  EXPECT_GT(origin.w, 0.0);
  EXPECT_LT(Project(view, 600, 0, 0).w, 0.0);  // behind the camera
}

TEST(CameraView, CurvesAreReadAtTheFrame) {
  const auto camera = CameraAt(0, 0, 300, 0, 40);
  camera->translateX = Keys({{0.0, 0.0}, {10.0, 100.0}});
  ViewInputs inputs;
  inputs.camera = camera.get();
  inputs.frame = 10;
  EXPECT_NEAR(Project(ViewForFrame(inputs), 100, 0, 0).x, 0.0, kTolerance);
}

// Head-coupled perspective keeps the display's edges where they are, wherever the head is: a
// point on the display's corner (in scene units, 75 to the display's height) meets the window's.
class HeadCoupledView : public testing::TestWithParam<HeadPosition> {};

TEST_P(HeadCoupledView, PinsTheDisplaysCornersToTheWindowsCorners) {
  const HeadPosition head = GetParam();
  ViewInputs inputs;
  inputs.head = &head;
  inputs.width = 300;
  inputs.height = 200;
  const FrameView view = ViewForFrame(inputs);
  ASSERT_TRUE(view.headTracked);
  const double halfWidth = 75 * 1.5 / 2;
  const Ndc topRight = Project(view, halfWidth, 37.5, 0);
  const Ndc bottomLeft = Project(view, -halfWidth, -37.5, 0);
  EXPECT_NEAR(topRight.x, 1.0, 1e-6);
  EXPECT_NEAR(topRight.y, 1.0, 1e-6);
  EXPECT_NEAR(bottomLeft.x, -1.0, 1e-6);
  EXPECT_NEAR(bottomLeft.y, -1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Heads, HeadCoupledView,
                         testing::Values(HeadPosition{0, 0, 1}, HeadPosition{0.3, -0.2, 2},
                                         HeadPosition{-0.5, 0.4, 0.8}));

TEST(HeadCoupledView, AHeadNotInFrontOfTheScreenFallsBackToTheCamera) {
  const auto camera = CameraAt(0, 0, 300, 0, 40);
  for (const HeadPosition head : {HeadPosition{0, 0, 0}, HeadPosition{0, 0, -1},
                                  HeadPosition{0, 0, 1e-7}}) {
    ViewInputs inputs;
    inputs.head = &head;
    inputs.camera = camera.get();
    EXPECT_FALSE(ViewForFrame(inputs).headTracked);
  }
}

TEST(CharacterTurn, TurnsAboutTheCentrePitchThenYaw) {
  const std::array<float, 3> centre{1.0f, 2.0f, 3.0f};
  const Matrix4 turn = CharacterTurn(centre, 90.0f, 90.0f);
  Vector4 fixed{1, 2, 3, 1};
  TransformPoint(fixed, turn);
  EXPECT_NEAR(fixed.x, 1.0, 1e-6);
  EXPECT_NEAR(fixed.y, 2.0, 1e-6);
  EXPECT_NEAR(fixed.z, 3.0, 1e-6);
  // One unit along X: the yaw turns it to −Z first, the pitch then to +Y.
  Vector4 point{2, 2, 3, 1};
  TransformPoint(point, turn);
  EXPECT_NEAR(point.x, 1.0, 1e-6);
  EXPECT_NEAR(point.y, 3.0, 1e-6);
  EXPECT_NEAR(point.z, 3.0, 1e-6);
}

}  // namespace
