/*
 * Checks the animation clock against hand-worked timings at 30 frames per second. Each row
 * restarts a clock at a wall time in milliseconds and replays pause, resume and restart events. It
 * then advances the clock to a final time and compares the running milliseconds and the fractional
 * frame. Further tables check how a frame time rounds to a whole frame, and how stepping moves
 * from the shown frame while staying between the start and end frames. Wall times are 32-bit, and
 * some rows cross the wrap.
 */
#include "anim/animation_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

enum class Step { Pause, Resume, Restart };

struct ClockEvent {
  Step step;
  std::uint32_t at;
};

// One row of the table. Frame time is startFrame plus elapsed × 0.03. From frame 10 with an end of
// 20, 346 ms gives 20.38, which is still frame 20 and is kept. 350 ms gives 20.5, which is frame
// 21 and past the end, so it is held at 20.0.
struct ClockCase {
  std::string name;
  std::int32_t startFrame;
  std::int32_t endFrame;
  std::uint32_t startTime;
  std::vector<ClockEvent> events;
  std::uint32_t now;
  std::uint32_t elapsed;  // expected
  double frameTime;       // expected
};

class ClockArithmetic : public testing::TestWithParam<ClockCase> {};

// The events only change the clock's state; elapsed and frameTime are read after the final
// AdvanceClock. In one worked hold the clock pauses at 1300 and resumes at 2300, so advancing to
// 2600 counts 300 + 300 = 600 ms, frame 28. A second pause at 1500 inside a hold from 1100 is
// ignored, so resuming at 2100 leaves 1000 ms out and 2400 gives 400 ms, frame 22.
TEST_P(ClockArithmetic, GivesTheFrameOfTheRunningTime) {
  const ClockCase& test = GetParam();
  AnimationClock clock;
  clock.startFrame = test.startFrame;
  clock.endFrame = test.endFrame;
  RestartClock(clock, test.startTime);
  for (const ClockEvent& event : test.events) {
    switch (event.step) {
      case Step::Pause: PauseClock(clock, event.at); break;
      case Step::Resume: ResumeClock(clock, event.at); break;
      case Step::Restart: RestartClock(clock, event.at); break;
    }
  }
  AdvanceClock(clock, test.now);
  EXPECT_EQ(clock.elapsed, test.elapsed);
  EXPECT_NEAR(clock.frameTime, test.frameTime, 1e-9);
}

// Advancing to 256 is then 512 ms on by unsigned difference, frame 10 + 15.36 = 25.36. The hold
// row starts at 4294967000 and pauses at 4294967200. It holds 96 + 100 = 196 ms, so at 400 it
// counts 696 − 196 = 500 ms, frame 25.
constexpr std::uint32_t kNearWrap = 4294967040u;  // 2^32 − 256

// 30 frames per second: 100 ms is 3 frames, 50 ms one and a half.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockArithmetic,
    testing::Values(
        ClockCase{"AtTheStart", 10, 100, 1000, {}, 1000, 0, 10.0},
        ClockCase{"OneSecondIsThirtyFrames", 10, 100, 1000, {}, 2000, 1000, 40.0},
        ClockCase{"FractionalFrame", 10, 100, 1000, {}, 1050, 50, 11.5},
        ClockCase{"PastTheEndHeldAtTheEnd", 10, 20, 1000, {}, 2000, 1000, 20.0},
        // 20.38 is still frame 20, so the fraction stays; 20.5 would be frame 21.
        ClockCase{"RoundingToTheEndKeepsTheFraction", 10, 20, 1000, {}, 1346, 346, 20.38},
        ClockCase{"RoundingPastTheEndHeld", 10, 20, 1000, {}, 1350, 350, 20.0},
        ClockCase{"EndBeforeStartSettlesOnTheEnd", 10, 5, 1000, {}, 1000, 0, 5.0},
        ClockCase{"PausedTimeStandsStill", 10, 100, 1000, {{Step::Pause, 1300}}, 5000, 300, 19.0},
        ClockCase{"ResumedWithoutTheHeldSpan", 10, 100, 1000,
                  {{Step::Pause, 1300}, {Step::Resume, 2300}}, 2600, 600, 28.0},
        ClockCase{"TwoHoldsBothLeftOut", 10, 100, 1000,
                  {{Step::Pause, 1100}, {Step::Resume, 1200}, {Step::Pause, 1500},
                   {Step::Resume, 2500}},
                  3000, 900, 37.0},
        ClockCase{"SecondPauseKeepsTheFirstHold", 10, 100, 1000,
                  {{Step::Pause, 1100}, {Step::Pause, 1500}, {Step::Resume, 2100}}, 2400, 400,
                  22.0},
        ClockCase{"ResumeOfARunningClockIgnored", 10, 100, 1000, {{Step::Resume, 5000}}, 1300,
                  300, 19.0},
        ClockCase{"WallClockWraps", 10, 100, kNearWrap, {}, 256, 512, 25.36},
        // Held from 200 ms before the wrap to 100 ms after it: 196 ms left out.
        ClockCase{"HoldAcrossTheWrap", 10, 100, 4294967000u,
                  {{Step::Pause, 4294967200u}, {Step::Resume, 100}}, 400, 500, 25.0},
        ClockCase{"RestartForgetsEarlierHolds", 10, 100, 1000,
                  {{Step::Pause, 1100}, {Step::Resume, 2100}, {Step::Restart, 3000}}, 3300, 300,
                  19.0},
        ClockCase{"RestartWhileHeldStaysAtTheStart", 10, 100, 1000,
                  {{Step::Pause, 1100}, {Step::Restart, 3000}}, 3500, 0, 10.0},
        ClockCase{"NegativeStartFrame", -30, 100, 1000, {}, 1100, 100, -27.0}),
    CaseName<ClockCase>);

// Pausing at 500 ms and advancing later shows frame 15 (500 × 0.03). Resuming at 4000 and
// advancing at that same time must not skip the 3500 ms held, so the frame stays where it was
// held.
TEST(AnimationClock, ResumingGoesOnFromTheHeldFrame) {
  AnimationClock clock;
  clock.startFrame = 0;
  clock.endFrame = 1000;
  RestartClock(clock, 0);
  PauseClock(clock, 500);
  AdvanceClock(clock, 800);
  const double held = clock.frameTime;
  ResumeClock(clock, 4000);
  AdvanceClock(clock, 4000);
  EXPECT_DOUBLE_EQ(clock.frameTime, held);
  EXPECT_NEAR(held, 15.0, 1e-9);
}

struct FrameCase {
  std::string name;
  double frameTime;
  std::int32_t frame;
};

class FrameOfFrameTime : public testing::TestWithParam<FrameCase> {};

// FrameOf adds a half and truncates toward zero. 1.49 becomes 1.99, frame 1; −1.6 becomes −1.1,
// frame −1. NaN gives 0, and values beyond the 32-bit range, infinity included, saturate at its
// ends.
TEST_P(FrameOfFrameTime, RoundsHalfUpThenTruncates) {
  EXPECT_EQ(FrameOf(GetParam().frameTime), GetParam().frame);
}

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Table, FrameOfFrameTime,
    testing::Values(FrameCase{"Whole", 1.0, 1}, FrameCase{"JustBelowHalf", 1.49, 1},
                    FrameCase{"Half", 1.5, 2},
                    // Truncation goes toward zero, so small negative times give frame 0.
                    FrameCase{"SmallNegative", -0.7, 0}, FrameCase{"Negative", -1.6, -1},
                    FrameCase{"NotANumber", std::nan(""), 0},
                    FrameCase{"TooLarge", 1e300, kMaxInt}, FrameCase{"TooSmall", -1e300, kMinInt},
                    FrameCase{"Infinite", std::numeric_limits<double>::infinity(), kMaxInt}),
    CaseName<FrameCase>);

struct StepCase {
  std::string name;
  double frameTime;
  std::int32_t frames;
  double stepped;  // expected frame time
};

class SteppingOneFrame : public testing::TestWithParam<StepCase> {};

// StepFrame moves by the count from FrameOf of the frame time, then clamps to 10..20. So 20 + 1
// stays 20, 10 − 1 stays 10, and 3 + 1 rises to 10. The frame of 1e300 saturates, and the step
// still ends on 20. The result is a whole frame, which allows the exact comparison.
TEST_P(SteppingOneFrame, MovesFromTheFrameShownAndStaysInTheRange) {
  AnimationClock clock;
  clock.startFrame = 10;
  clock.endFrame = 20;
  clock.frameTime = GetParam().frameTime;
  StepFrame(clock, GetParam().frames);
  EXPECT_EQ(clock.frameTime, GetParam().stepped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteppingOneFrame,
    testing::Values(StepCase{"Forward", 12.0, 1, 13.0}, StepCase{"Back", 12.0, -1, 11.0},
                    // The frame shown is the rounded one: 12.6 shows 13.
                    StepCase{"FromAFraction", 12.6, 1, 14.0},
                    StepCase{"PastTheEnd", 20.0, 1, 20.0}, StepCase{"BeforeTheStart", 10.0, -1, 10.0},
                    StepCase{"FromOutsideTheRange", 3.0, 1, 10.0},
                    StepCase{"AtTheLargestFrame", 1e300, 1, 20.0}),
    CaseName<StepCase>);

}  // namespace
