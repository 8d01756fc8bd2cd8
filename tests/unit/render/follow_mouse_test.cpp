#include "render/follow_mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/case_name.h"

namespace {

constexpr ScreenPoint kCentre{500, 400};

// A random source that hands out a fixed sequence, as rand() would.
std::vector<int> randomNumbers;
std::size_t randomCalls = 0;
int NextRandom() { return randomNumbers[randomCalls++ % randomNumbers.size()]; }

struct Follow {
  MouseFollowing state;
  float pitch = 0.0f;
  float yaw = 0.0f;

  void Frame(ScreenPoint cursor) { FollowMouse(state, kCentre, cursor, pitch, yaw, &NextRandom); }
};

struct BearingCase {
  const char* name;
  int dx, dy;
  double targetYaw;
  float pitch;
};

class CursorBearing : public testing::TestWithParam<BearingCase> {};

TEST_P(CursorBearing, SetsTheTargetEasesATenthTowardItAndTilts) {
  randomNumbers = {50};
  Follow follow;
  follow.Frame({kCentre.x + GetParam().dx, kCentre.y + GetParam().dy});
  EXPECT_NEAR(follow.state.targetYaw, GetParam().targetYaw, 1e-4);
  EXPECT_NEAR(follow.yaw, GetParam().targetYaw / 10, 1e-4);
  EXPECT_FLOAT_EQ(follow.pitch, GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, CursorBearing,
    testing::Values(BearingCase{"StraightAbove", 0, -2000, 0.0, -20.0f},
                    BearingCase{"StraightBelow", 0, 300, 0.0, 6.0f},
                    BearingCase{"LevelWithTheCentre", 300, 0, 0.0, 0.0f},
                    BearingCase{"BelowRight", 100, 100, 45.0, 2.0f},
                    BearingCase{"AboveRight", 100, -100, 45.0, -2.0f},
                    BearingCase{"AboveLeft", -100, -100, -45.0, -2.0f},
                    BearingCase{"FarBelow", 0, 5000, 0.0, 20.0f}),
    CaseName<BearingCase>);

TEST(FollowMouse, KeepsItsTargetWhileTheCursorRests) {
  randomNumbers = {50};
  Follow follow;
  follow.Frame({kCentre.x + 100, kCentre.y + 100});
  follow.state.targetYaw = 30.0;  // as a glance would have set it
  follow.Frame({kCentre.x + 100, kCentre.y + 100});
  EXPECT_EQ(follow.state.stillFrames, 1);
  EXPECT_EQ(follow.state.targetYaw, 30.0);
  follow.Frame({kCentre.x + 101, kCentre.y + 100});
  EXPECT_EQ(follow.state.stillFrames, 0);
  EXPECT_NEAR(follow.state.targetYaw, 45.28, 0.01);
}

struct GlanceCase {
  const char* name;
  std::int32_t stillFrames;
  int chance;        // the first random number, out of 0..100 after the modulo
  double unsettled;  // degrees between the turn and its target
  bool glances;
};

class Glance : public testing::TestWithParam<GlanceCase> {};

TEST_P(Glance, OnlyAfterALongRestWhenSettledAndNowAndThen) {
  randomNumbers = {GetParam().chance, 725};
  randomCalls = 0;
  Follow follow;
  const ScreenPoint cursor{kCentre.x, kCentre.y + 10};
  follow.state.lastCursor = cursor;
  follow.state.stillFrames = GetParam().stillFrames;
  follow.state.targetYaw = 12.0;
  follow.yaw = static_cast<float>(12.0 - GetParam().unsettled);
  follow.Frame(cursor);
  if (GetParam().glances) {
    EXPECT_EQ(follow.state.targetYaw, 5.0);  // 725 mod 360
    EXPECT_EQ(follow.state.stillFrames, 0);
  } else {
    EXPECT_EQ(follow.state.targetYaw, 12.0);
    EXPECT_EQ(follow.state.stillFrames, GetParam().stillFrames + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rests, Glance,
    testing::Values(GlanceCase{"Glances", 300, 5, 0.0, true},
                    GlanceCase{"ChanceWrapsRound", 300, 101 + 3, 0.5, true},
                    GlanceCase{"NotYetRestedLongEnough", 299, 5, 0.0, false},
                    GlanceCase{"NotThisTime", 300, 6, 0.0, false},
                    GlanceCase{"StillTurning", 300, 5, 2.0, false}),
    CaseName<GlanceCase>);

TEST(RectangleCentre, HalvesTruncatedTowardZero) {
  EXPECT_EQ(RectangleCentre(0, 0, 240, 320), (ScreenPoint{120, 160}));
  EXPECT_EQ(RectangleCentre(10, 20, 251, 341), (ScreenPoint{130, 180}));
  EXPECT_EQ(RectangleCentre(-241, -5, 0, 0), (ScreenPoint{-121, -3}));
}

}  // namespace
