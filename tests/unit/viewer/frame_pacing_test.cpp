#include "viewer/frame_pacing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct StepCase {
  std::uint32_t lastFrameStart;
  std::uint32_t now;
  LoopStep expected;
};

class NextLoopStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(NextLoopStepTest, SleepsCoarselyThenFinelyThenDraws) {
  FramePacing pacing;  // period 16, threshold 14
  pacing.lastFrameStart = GetParam().lastFrameStart;
  const LoopStep step = NextLoopStep(pacing, GetParam().now);
  EXPECT_EQ(step.drawNow, GetParam().expected.drawNow);
  EXPECT_EQ(step.sleepMs, GetParam().expected.sleepMs);
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, NextLoopStepTest,
    testing::Values(StepCase{1000, 1000, {false, 14}},   // just drawn: sleep to the threshold
                    StepCase{1000, 1010, {false, 4}},
                    StepCase{1000, 1014, {false, 1}},    // past the threshold: 1 ms steps
                    StepCase{1000, 1015, {false, 1}},
                    StepCase{1000, 1016, {true, 0}},     // a whole period: draw
                    StepCase{1000, 5000, {true, 0}},
                    // The clock wrapped between the two readings.
                    StepCase{0xFFFFFFF8u, 2, {false, 4}},
                    StepCase{0xFFFFFFF8u, 8, {true, 0}}));

struct FrameCase {
  std::uint32_t frameStart;
  std::uint32_t duration;
  std::uint32_t expectedLastFrameStart;
};

class FinishFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FinishFrameTest, NoCatchUpBurstAfterSlowFrames) {
  FramePacing pacing;
  const FrameCase& c = GetParam();
  FinishFrame(pacing, c.frameStart, c.frameStart + c.duration);
  EXPECT_EQ(pacing.lastFrameStart, c.expectedLastFrameStart);
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, FinishFrameTest,
    testing::Values(FrameCase{1000, 5, 1000},    // next frame 16 ms after this start
                    FrameCase{1000, 15, 1015},   // leftover 15 > 14: a full period from the end
                    FrameCase{1000, 16, 1016},
                    FrameCase{1000, 30, 1016},   // one whole period, leftover 14 stays
                    FrameCase{1000, 50, 1048},   // three whole periods, leftover 2
                    FrameCase{1000, 47, 1047},   // two periods, leftover 15 > 14
                    FrameCase{0xFFFFFFF0u, 50, 0xFFFFFFF0u + 48}));  // across the wrap

TEST(WallClockMs, CombinesSecondsAndMillisecondsWithWrap) {
  EXPECT_EQ(WallClockMsFrom(0, 0), 0u);
  EXPECT_EQ(WallClockMsFrom(12, 345), 12345u);
  // 1.7e9 seconds × 1000 does not fit 32 bits; only the low 32 bits are kept.
  EXPECT_EQ(WallClockMsFrom(1'700'000'000, 999),
            static_cast<std::uint32_t>(1'700'000'000ull * 1000 + 999));
}


struct FrameRateCase {
  std::uint32_t framesPerSecond;
  std::uint32_t framePeriod;
  std::uint32_t sleepThreshold;
};

class SetFrameRateTest : public testing::TestWithParam<FrameRateCase> {};

// The thresholds come from a single-precision 0.9, a little below nine tenths: 10 fps gives 89
// and 20 fps 44, where a double 0.9 would give 90 and 45.
TEST_P(SetFrameRateTest, PeriodAndThresholdOfEachMenuRate) {
  FramePacing pacing;
  SetFrameRate(pacing, GetParam().framesPerSecond);
  EXPECT_EQ(pacing.framePeriod, GetParam().framePeriod);
  EXPECT_EQ(pacing.sleepThreshold, GetParam().sleepThreshold);
}

INSTANTIATE_TEST_SUITE_P(MenuRates, SetFrameRateTest,
                         testing::Values(FrameRateCase{10, 100, 89}, FrameRateCase{15, 66, 59},
                                         FrameRateCase{20, 50, 44}, FrameRateCase{25, 40, 35},
                                         FrameRateCase{30, 33, 29}, FrameRateCase{60, 16, 14}));

}  // namespace
