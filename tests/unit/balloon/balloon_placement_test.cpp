#include "balloon/balloon_placement.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/unit/case_name.h"

namespace {

struct PlacementCase {
  std::string name;
  ScreenPoint character;
  PixelSize balloon;
  BalloonPlacement expected;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, BesideTheCharacter) {
  const PlacementCase& test = GetParam();
  const ScreenInfo screen{1024, 768, 240, 320};  // the middle for the left edge: 392
  const BalloonPlacement placed = PlaceBalloon(test.character, screen, test.balloon);
  EXPECT_EQ(placed.balloonOnLeft, test.expected.balloonOnLeft);
  EXPECT_EQ(placed.body, test.expected.body);
  EXPECT_EQ(placed.tail, test.expected.tail);
}

// On the left the body overlaps the window by 0.3 of its width (72.0000029 px for 240), on the
// right it starts 0.7 in (167.9999971 px): single-precision factors, truncated.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    testing::Values(
        PlacementCase{"ExactlyInTheMiddleGoesLeft", {392, 300}, {200, 100},
                      {true, {264, 240}, {432, 339}}},
        PlacementCase{"LeftOfTheMiddleGoesRight", {391, 300}, {200, 100},
                      {false, {558, 240}, {558, 339}}},
        PlacementCase{"NearTheTopClampedToOne", {100, 10}, {200, 100},
                      {false, {267, 1}, {267, 100}}},
        PlacementCase{"LeftPastTheScreenEdgeTruncatedTowardZero", {392, 300}, {500, 100},
                      {true, {-35, 240}, {433, 339}}},
        PlacementCase{"CharacterPartlyOffTheScreen", {-100, 500}, {80, 40},
                      {false, {67, 500}, {67, 539}}}),
    CaseName<PlacementCase>);

}  // namespace
