// The head position from two infrared dots, against values worked out by hand.
#include "wiimote/head_position.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/case_name.h"

namespace {

// z for two dots 100 pixels apart, 135 mm apart in reality, on a 305 mm display:
// 67.5 / tan(100 × k / 2) / 305.
const double kDistance = 67.5 / std::tan(0.03435687) / 305.0;

TrackedDot At(int x, int y) { return {x, y, 2, true}; }

HeadTrackingParameters Level(float angle = 0, float height = 0, float depth = 0) {
  return {305.0f, 135.0f, height, depth, angle};
}

struct HeadCase {
  const char* name;
  std::array<TrackedDot, 4> dots;
  HeadTrackingParameters parameters;
  double x, y, z;
};

class HeadFromDotsTest : public testing::TestWithParam<HeadCase> {};

TEST_P(HeadFromDotsTest, MatchesTheHandWorkedPosition) {
  const std::optional<HeadPoint> head = HeadFromDots(GetParam().dots, GetParam().parameters);
  ASSERT_TRUE(head);
  EXPECT_NEAR(head->x, GetParam().x, 1e-4);
  EXPECT_NEAR(head->y, GetParam().y, 1e-4);
  EXPECT_NEAR(head->z, GetParam().z, 1e-4);
}

const double kSideways = std::sin(100 * 0.0006871374789625406);

INSTANTIATE_TEST_SUITE_P(
    Positions, HeadFromDotsTest,
    testing::Values(
        HeadCase{"Centred", {At(458, 380), At(558, 380), {}, {}}, Level(), 0, 0, kDistance},
        HeadCase{"AnyTwoOfFour", {TrackedDot{}, At(458, 380), TrackedDot{}, At(558, 380)}, Level(), 0, 0, kDistance},
        // The remote tilted by 30°: the distance turns partly into height.
        HeadCase{"Tilted", {At(458, 380), At(558, 380), {}, {}}, Level(30), 0, 0.5 * kDistance,
                 0.8660254 * kDistance},
        // Offsets of the remote in display heights: 200 mm up and 600 mm out on 305 mm.
        HeadCase{"Offset", {At(458, 380), At(558, 380), {}, {}}, Level(0, 200, 600), 0,
                 -200.0 / 305.0, kDistance + 600.0 / 305.0},
        // Dots 100 pixels right of the middle: sideways by sin(100 k) × z (camera x grows to
        // the viewer's left of the remote).
        HeadCase{"Sideways", {At(558, 380), At(658, 380), {}, {}}, Level(), kSideways * kDistance,
                 0, kDistance},
        HeadCase{"Below", {At(458, 480), At(558, 480), {}, {}}, Level(), 0,
                 -kSideways * kDistance, kDistance}),
    CaseName<HeadCase>);

TEST(HeadFromDots, NeedsExactlyTwoVisibleDots) {
  const HeadTrackingParameters parameters = Level();
  EXPECT_FALSE(HeadFromDots({At(458, 380), {}, {}, {}}, parameters));
  EXPECT_FALSE(HeadFromDots({At(458, 380), At(558, 380), At(600, 300), {}}, parameters));
  EXPECT_FALSE(HeadFromDots({}, parameters));
}

}  // namespace
