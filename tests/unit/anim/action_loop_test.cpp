/*
 * Checks how the animation clock is pointed at an action's frame range. It covers which range
 * start-up plays, which range an ended clock replays, and when an action record counts as defined.
 * Each case starts from the scene's range 1 to 60, makes one call at kNow, then advances the clock
 * to confirm that the new range runs from its first frame.
 */
#include "anim/action_loop.h"

#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

namespace {

constexpr std::uint32_t kNow = 50000;
// The tests expect a clock started at kNow, at frame time 1, to be exactly ten frames on 334 ms
// later.
constexpr std::uint32_t kTenFramesLater = kNow + 334;

// Builds a table holding only the listed ids, each with its id and frame range. Every other entry
// keeps the default record, which IsDefined treats as undefined.
ActionTable Actions(std::initializer_list<std::pair<std::size_t, std::pair<int, int>>> ranges) {
  ActionTable actions;
  for (const auto& [id, range] : ranges) {
    actions[id].id = static_cast<std::int32_t>(id);
    actions[id].firstFrame = range.first;
    actions[id].lastFrame = range.second;
  }
  return actions;
}

// The scene's "time:" range as start-up leaves it, at frame time 1.
AnimationClock SceneRange() {
  AnimationClock clock;
  clock.startFrame = 1;
  clock.endFrame = 60;
  clock.frameTime = 1.0;
  return clock;
}

struct StartCase {
  const char* name;
  ActionTable actions;
  std::int32_t first, last;
};

// The clock runs the case's range from its first frame, started at kNow.
void ExpectRangeStartedNow(AnimationClock clock, const StartCase& expected) {
  EXPECT_EQ(clock.startFrame, expected.first);
  EXPECT_EQ(clock.endFrame, expected.last);
  AdvanceClock(clock, kTenFramesLater);
  EXPECT_EQ(FrameOf(clock.frameTime), expected.first + 10);
}

class FirstAction : public testing::TestWithParam<StartCase> {};

TEST_P(FirstAction, PlaysFromItsStartNow) {
  AnimationClock clock = SceneRange();
  StartFirstAction(clock, GetParam().actions, kNow);
  ExpectRangeStartedNow(clock, GetParam());
}

// Action 99 wins over action 0, but only when action 0 is defined as well. Without action 0 the
// clock keeps the scene's range, and a lone id 5 is not used.
INSTANTIATE_TEST_SUITE_P(
    Scenes, FirstAction,
    testing::Values(StartCase{"NoActionZeroPlaysTheScenesRange", Actions({{5, {100, 200}}}), 1, 60},
                    StartCase{"ActionZero", Actions({{0, {20, 80}}}), 20, 80},
                    StartCase{"Action99BeforeActionZero",
                              Actions({{0, {20, 80}}, {99, {300, 340}}}), 300, 340},
                    StartCase{"Action99WithoutActionZeroIsNotPlayed", Actions({{99, {300, 340}}}),
                              1, 60}),
    CaseName<StartCase>);

class Replay : public testing::TestWithParam<StartCase> {};

TEST_P(Replay, StartsTheRangeAgainWhenItHasEnded) {
  AnimationClock clock = SceneRange();
  // Five seconds back is far past the 60 frames, so the advance holds the clock on its last frame
  // and it counts as ended.
  clock.startTime = kNow - 5000;
  AdvanceClock(clock, kNow);
  ASSERT_EQ(FrameOf(clock.frameTime), 60);  // held at the end
  ReplayRunningAction(clock, GetParam().actions, kNow);
  EXPECT_EQ(clock.frameTime, GetParam().first);
  ExpectRangeStartedNow(clock, GetParam());
}

// Replay ignores action 99 even when it is defined, and falls back to the scene's range when
// action 0 is missing.
INSTANTIATE_TEST_SUITE_P(
    Scenes, Replay,
    testing::Values(StartCase{"TheScenesRangeLoops", Actions({}), 1, 60},
                    StartCase{"ActionZeroWhenDefined", Actions({{0, {20, 80}}, {99, {300, 340}}}),
                              20, 80}),
    CaseName<StartCase>);

// The first frame alone does not define an action; a last frame of 1 does.
TEST(IsDefined, WhenItsLastFrameIsAboveZero) {
  ActionRecord action;
  EXPECT_FALSE(IsDefined(action));
  action.firstFrame = 5;
  EXPECT_FALSE(IsDefined(action));
  action.lastFrame = 1;
  EXPECT_TRUE(IsDefined(action));
}

}  // namespace
