#include "balloon/balloon_placement.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/unit/case_name.h"

namespace {

constexpr PixelSize kWindow{240, 320};
constexpr ScreenArea kPrimary{{0, 0}, {1024, 768}};  // the middle for the left edge: 392
// A second monitor above and to the left of the primary one; its middle for the left edge: -1120.
constexpr ScreenArea kUpperLeft{{-1600, -900}, {1200, 900}};

struct PlacementCase {
  std::string name;
  ScreenPoint character;
  PixelSize balloon;
  BalloonPlacement expected;
  ScreenArea monitor = kPrimary;
  int tailSide = kBalloonTailSide;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, BesideTheCharacter) {
  const PlacementCase& test = GetParam();
  const BalloonPlacement placed =
      PlaceBalloon(test.character, kWindow, test.monitor, test.balloon, test.tailSide);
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
        PlacementCase{"TruncatedTowardZero", {393, 300}, {300, 100},
                      {true, {165, 240}, {433, 339}}},
        // Wider than the room on either side: moved onto the monitor, the tail still at the
        // side facing the character.
        PlacementCase{"WiderThanTheRoomOnTheLeft", {392, 300}, {500, 100},
                      {true, {0, 240}, {468, 339}}},
        PlacementCase{"WiderThanTheRoomOnTheRight", {300, 300}, {700, 100},
                      {false, {324, 240}, {324, 339}}},
        PlacementCase{"WiderThanTheMonitor", {300, 300}, {1100, 100},
                      {false, {0, 240}, {0, 339}}},
        PlacementCase{"CharacterPartlyOffTheScreen", {-100, 500}, {80, 40},
                      {false, {67, 500}, {67, 539}}},
        // On a monitor left of and above the primary one, with its own middle and top.
        PlacementCase{"RightHalfOfTheUpperLeftMonitor", {-1120, -300}, {200, 100},
                      {true, {-1247, -360}, {-1079, -261}}, kUpperLeft},
        PlacementCase{"LeftHalfOfTheUpperLeftMonitor", {-1500, -300}, {200, 100},
                      {false, {-1332, -360}, {-1332, -261}}, kUpperLeft},
        PlacementCase{"NearTheUpperLeftMonitorsTop", {-1500, -880}, {200, 100},
                      {false, {-1332, -899}, {-1332, -800}}, kUpperLeft},
        PlacementCase{"WiderThanTheRoomOnTheUpperLeftMonitor", {-1500, -300}, {1000, 100},
                      {false, {-1400, -360}, {-1400, -261}}, kUpperLeft},
        // A tail of 48 at 150%: on the left it still ends at the body's right edge.
        PlacementCase{"LargerTailOnTheLeft", {392, 300}, {200, 100},
                      {true, {264, 240}, {416, 339}}, kPrimary, 48}),
    CaseName<PlacementCase>);

}  // namespace
