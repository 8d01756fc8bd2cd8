#include "render/frame_skip.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "render/drawn_points.h"
#include "render/render_state.h"
#include "viewer/viewer_settings.h"

#include "tests/unit/anim/pose_fixtures.h"
#include "tests/unit/case_name.h"

namespace {

// With the identity view and projection, a model point (x, y) lands on the window pixel
// ((x + 1) · 100, (y + 1) · 50) of the 200 × 100 buffer: 0.01 units are one pixel across.
constexpr float kPixelAcross = 0.01f;
constexpr std::size_t kBody = 0;
constexpr std::size_t kPickRegion = 1;

// A body of three points with an outline, and a pick region of one point that the normal pass
// leaves out; each step is weighed the way the frame draw weighs it.
struct Steps {
  RenderState render;
  ViewerSettings settings;
  FrameTarget target;
  FrameSkip skip;

  Steps() {
    render.model.AddMesh(std::make_unique<MESH>());
    auto region = std::make_unique<MESH>();
    region->visible = false;
    render.model.AddMesh(std::move(region));
    render.meshGeometry.resize(2);
    render.meshGeometry[kBody].positions = {0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0};
    render.meshGeometry[kBody].outline = {0, 0, 0.1f};
    render.meshGeometry[kPickRegion].positions = {-0.5f, -0.5f, 0};
    render.sequencer.clock.frameTime = 10;
    SetIdentity(target.view.projection);
    SetIdentity(target.view.view);
    target.width = 200;
    target.height = 100;
  }

  // True when the step is drawn. forced: an update asked for, as a pose by mouse does.
  bool Step(bool forced = false) {
    TakeFrameSignature(render, settings, target, skip.step);
    if (!forced && RepeatsWeighedStep(skip)) return false;
    if (!DiffersFromDrawn(skip, render, target) && !forced) return false;
    RememberDrawn(skip, render, target);
    return true;
  }

  void NextFrame() { render.sequencer.clock.frameTime += 1; }
  void MoveBody(float pixels) { render.meshGeometry[kBody].positions[3] += pixels * kPixelAcross; }
};

TEST(FrameSkip, TheFirstStepOfAWindowIsDrawn) {
  Steps steps;
  EXPECT_TRUE(steps.Step());
}

struct DecisionCase {
  const char* name;
  std::function<void(Steps&)> prepare;  // before the step drawn first
  std::function<void(Steps&)> change;   // before the step weighed
  bool forced;
  bool drawn;
};

class Decisions : public testing::TestWithParam<DecisionCase> {};

TEST_P(Decisions, DrawAStepExactlyWhenItsPictureDiffers) {
  Steps steps;
  if (GetParam().prepare) GetParam().prepare(steps);
  ASSERT_TRUE(steps.Step());
  GetParam().change(steps);
  EXPECT_EQ(steps.Step(GetParam().forced), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Decisions,
    testing::Values(
        DecisionCase{"SameFrame", {}, [](Steps&) {}, false, false},
        DecisionCase{"NextFrameHoldingStill", {}, [](Steps& s) { s.NextFrame(); }, false, false},
        DecisionCase{"PointMovesUnderHalfAPixel", {},
                     [](Steps& s) { s.NextFrame(); s.MoveBody(0.45f); }, false, false},
        DecisionCase{"PointMovesHalfAPixel", {},
                     [](Steps& s) { s.NextFrame(); s.MoveBody(0.55f); }, false, true},
        DecisionCase{"OutlineMoves", {},
                     [](Steps& s) {
                       s.NextFrame();
                       s.render.meshGeometry[kBody].outline[1] += 2 * kPixelAcross;
                     },
                     false, true},
        DecisionCase{"UndrawnPickRegionMoves", {},
                     [](Steps& s) {
                       s.NextFrame();
                       s.render.meshGeometry[kPickRegion].positions[0] += 0.3f;
                     },
                     false, false},
        DecisionCase{"Blink",
                     [](Steps& s) {
                       s.render.model.meshes[kBody]->visibility = Keys({{10, 1}, {11, 0}});
                     },
                     [](Steps& s) { s.NextFrame(); }, false, true},
        DecisionCase{"EquipmentTakenOff", {},
                     [](Steps& s) { s.render.model.meshes[kBody]->visible = false; }, false,
                     true},
        DecisionCase{"WindowResized", {}, [](Steps& s) { s.target.width = 201; }, false, true},
        DecisionCase{"PoseByMouseWhilePaused",
                     [](Steps& s) { s.render.options.playing = false; },
                     [](Steps& s) { s.MoveBody(4.0f); }, true, true},
        DecisionCase{"ForcedWithoutChange", {}, [](Steps&) {}, true, true},
        DecisionCase{"HeadTrackedHoldingStill", [](Steps& s) { s.target.headTracked = true; },
                     [](Steps&) {}, false, true},
        DecisionCase{"JointsDrawnAtTheNextFrame",
                     [](Steps& s) { s.render.options.drawJoints = true; },
                     [](Steps& s) { s.NextFrame(); }, false, true},
        DecisionCase{"JointsDrawnAtTheSameFrame",
                     [](Steps& s) { s.render.options.drawJoints = true; }, [](Steps&) {}, false,
                     false}),
    CaseName<DecisionCase>);

TEST(FrameSkip, SlowMotionAddsUpToADrawAgainstTheFrameDrawn) {
  Steps steps;
  ASSERT_TRUE(steps.Step());
  std::vector<bool> drawn;
  for (int step = 0; step < 6; ++step) {
    steps.NextFrame();
    steps.MoveBody(0.2f);
    drawn.push_back(steps.Step());
  }
  // 0.2, 0.4, 0.6 px from the first frame drawn; then 0.2, 0.4, 0.6 from the third.
  EXPECT_EQ(drawn, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST(DrawnPoints, LandOnTheWindowPixelsOfTheFrameView) {
  Steps steps;
  // Half as wide in clip space, shifted right by a quarter of the window, and turned by the
  // character's yaw of 90° about its centre, which carries (0.5, 0, 0) to (0, 0, −0.5).
  steps.target.view.projection(0, 0) = 0.5;
  steps.target.view.projection(0, 3) = 0.5;
  steps.render.objectYaw = 90.0f;
  std::vector<float> points;
  ProjectDrawnPoints(steps.render, steps.target, 10, points);
  ASSERT_EQ(points.size(), 8u);  // three positions and one outline point of the body
  EXPECT_FLOAT_EQ(points[0], 150.0f);
  EXPECT_FLOAT_EQ(points[1], 50.0f);
  EXPECT_NEAR(points[2], 150.0f, 1e-4);
  EXPECT_FLOAT_EQ(points[5], 75.0f);
}

TEST(DrawnPoints, TheWireframeDrawsEveryMesh) {
  Steps steps;
  steps.render.options.drawWireframe = true;
  std::vector<float> points;
  ProjectDrawnPoints(steps.render, steps.target, 10, points);
  EXPECT_EQ(points.size(), 10u);
  steps.render.options.drawWireframe = false;
  steps.render.options.drawMeshes = false;
  ProjectDrawnPoints(steps.render, steps.target, 10, points);
  EXPECT_TRUE(points.empty());
}

struct MoveCase {
  const char* name;
  std::function<void(std::vector<float>&)> change;  // of the points as drawn
  bool moved;
};

class Moves : public testing::TestWithParam<MoveCase> {};

TEST_P(Moves, CountFromHalfAPixel) {
  Steps steps;
  std::vector<float> drawn;
  ProjectDrawnPoints(steps.render, steps.target, 10, drawn);
  ASSERT_EQ(drawn.size(), 8u);
  if (GetParam().change) GetParam().change(drawn);
  EXPECT_EQ(DrawnPointsMoved(steps.render, steps.target, 10, drawn), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Moves,
    testing::Values(
        MoveCase{"Still", {}, false},
        MoveCase{"JustUnderHalfAPixel", [](auto& p) { p[0] += 0.49f; p[1] -= 0.49f; }, false},
        MoveCase{"HalfAPixelAcross", [](auto& p) { p[2] += 0.5f; }, true},
        MoveCase{"OutlineHalfAPixelDown", [](auto& p) { p[7] -= 0.5f; }, true},
        MoveCase{"NotANumber", [](auto& p) { p[4] = std::numeric_limits<float>::quiet_NaN(); },
                 true},
        MoveCase{"OnePointMore", [](auto& p) { p.insert(p.end(), {0.0f, 0.0f}); }, true},
        MoveCase{"OnePointFewer", [](auto& p) { p.resize(6); }, true}),
    CaseName<MoveCase>);

}  // namespace
