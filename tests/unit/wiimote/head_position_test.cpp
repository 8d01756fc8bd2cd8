// The head position from two infrared dots, against values worked out by hand.
#include "wiimote/head_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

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

// The same computation to the last bit: each value rounded to a float exactly where the head
// position has always rounded it, and nowhere else. Each case below tells one of those roundings
// apart from its neighbours; the expected floats were worked out from the formulas in double
// precision, rounding by hand at those points.
struct ExactHeadCase {
  const char* name;
  TrackedDot a, b;
  HeadTrackingParameters parameters;
  HeadPoint head;
};

void PrintTo(const ExactHeadCase& c, std::ostream* out) { *out << c.name; }

// Nine significant digits tell any two floats apart, and show by how much they differ.
std::string Digits(const HeadPoint& head) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", head.x, head.y, head.z);
  return text;
}

class HeadFromDotsExactlyTest : public testing::TestWithParam<ExactHeadCase> {};

TEST_P(HeadFromDotsExactlyTest, RoundsWhereTheHeadPositionAlwaysHas) {
  const ExactHeadCase& c = GetParam();
  const std::optional<HeadPoint> head = HeadFromDots({c.a, c.b, {}, {}}, c.parameters);
  ASSERT_TRUE(head);
  EXPECT_EQ(Digits(*head), Digits(c.head));
}

// The settings' defaults: 305 mm display, 135 mm between the lights, the remote 200 mm above the
// screen's middle, 600 mm in front of it and tilted by 30°.
const HeadTrackingParameters kDefaults{305.0f, 135.0f, 200.0f, 600.0f, 30.0f};

INSTANTIATE_TEST_SUITE_P(
    Roundings, HeadFromDotsExactlyTest,
    testing::Values(
        ExactHeadCase{"Centred", At(458, 380), At(558, 380), Level(), {0.0f, 0.0f, 6.43901443f}},
        // An odd sum of the two x: the middle falls on a half pixel and stays there.
        ExactHeadCase{"HalfPixelMiddle", At(457, 380), At(558, 380), Level(),
                      {-0.00219032308f, 0.0f, 6.37521076f}},
        // The tangent of the float half angle, taken in double and then rounded; single-precision
        // tangent functions (glibc's tanf among them) are a bit off here.
        ExactHeadCase{"TangentRoundedOnce", At(508, 146), At(509, 615), Level(),
                      {0.000467787351f, -0.000467787351f, 1.36155391f}},
        // The distance in display heights is divided in double and never rounded to a float
        // before it scales the sideways and upward offsets.
        ExactHeadCase{"DistanceKeptInDouble", At(508, 359), At(509, 401), Level(),
                      {0.00526746223f, 0.0f, 15.3316116f}},
        // The angle off the camera's middle is rounded to a float before its sine is taken.
        ExactHeadCase{"AngleRoundedBeforeItsSine", At(400, 300), At(430, 310), Level(),
                      {-1.30078101f, 1.04926658f, 20.3691635f}},
        ExactHeadCase{"TiltedAndOffset", At(458, 380), At(558, 380), kDefaults,
                      {0.0f, 2.56376958f, 7.54356289f}},
        ExactHeadCase{"SteepPairTiltedAndOffset", At(508, 209), At(509, 551), kDefaults,
                      {0.000644125976f, 0.281667143f, 3.59084582f}}),
    CaseName<ExactHeadCase>);

TEST(HeadFromDots, NeedsExactlyTwoVisibleDots) {
  const HeadTrackingParameters parameters = Level();
  EXPECT_FALSE(HeadFromDots({At(458, 380), {}, {}, {}}, parameters));
  EXPECT_FALSE(HeadFromDots({At(458, 380), At(558, 380), At(600, 300), {}}, parameters));
  EXPECT_FALSE(HeadFromDots({}, parameters));
}

}  // namespace
