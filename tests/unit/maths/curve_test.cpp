#include "maths/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct Key {
  double time;
  double value;
  double outAngle = 0;  // degrees
};

ANIM MakeCurve(const std::vector<Key>& keys) {
  ANIM curve(static_cast<int>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    curve.keyTimes[i] = keys[i].time;
    curve.keyValues[i] = keys[i].value;
    // Never used: a steep angle here would bend every curve below if it were.
    curve.inAngles[i] = 60;
    curve.outAngles[i] = keys[i].outAngle;
  }
  return curve;
}

// The Bézier of a segment with flat tangents (both angles 0) and handles a third of its length
// long: its time advances evenly with u, and its value, from 0 to 1, is 3u² − 2u³.
double FlatTangentEase(double u) { return 3 * u * u - 2 * u * u * u; }

void ExpectTable(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    EXPECT_NEAR(actual[frame], expected[frame], 1e-12) << "at frame " << frame;
  }
}

// --- Evaluation from the keys ---

struct EvaluateCase {
  const char* name;
  std::vector<Key> keys;
  int frame;
  double expected;
};

class EvaluateKeysTest : public testing::TestWithParam<EvaluateCase> {};

TEST_P(EvaluateKeysTest, InterpolatesBetweenTheKeysAroundTheFrame) {
  EXPECT_NEAR(EvaluateCurve(MakeCurve(GetParam().keys), GetParam().frame), GetParam().expected,
              1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Curve, EvaluateKeysTest,
    testing::Values(
        EvaluateCase{"NoKeysNegativeFrame", {}, -5, 0},
        EvaluateCase{"NoKeys", {}, 7, 0},
        // Truncated, the keys sit on frames 5 and 9; the fraction uses the times as written:
        // 10 + 7 × (7 − 5.7) / 3.5 = 12.6.
        EvaluateCase{"BeforeEveryKey", {{5.7, 10}, {9.2, 17}}, 4, 10},
        EvaluateCase{"OnTheFirstKeysFrame", {{5.7, 10}, {9.2, 17}}, 5, 10},
        EvaluateCase{"UntruncatedFraction", {{5.7, 10}, {9.2, 17}}, 7, 12.6},
        EvaluateCase{"UntruncatedFractionLater", {{5.7, 10}, {9.2, 17}}, 8, 14.6},
        EvaluateCase{"OnTheLastKeysFrame", {{5.7, 10}, {9.2, 17}}, 9, 17},
        EvaluateCase{"AfterEveryKey", {{5.7, 10}, {9.2, 17}}, 12, 17},
        // The last key at or before 15 and the first at or after it: 100 + (−50) × 5 / 10.
        EvaluateCase{"NearestKeysOfThree", {{0, 0}, {10, 100}, {20, 50}}, 15, 75},
        EvaluateCase{"NegativeFrame", {{-10, -10}, {10, 10}}, -3, -3},
        // A step: 0 / 0 would be NaN; the later key holds.
        EvaluateCase{"TwoKeysAtOneTime", {{4, 1}, {4, 3}}, 4, 3},
        // Saturated to the int range for the search, untruncated in the fraction:
        // 4 + 4 × 1e300 / 2e300.
        EvaluateCase{"TimesBeyondTheIntRange", {{-1e300, 4}, {1e300, 8}}, 0, 6},
        EvaluateCase{"InfiniteEarlierKey", {{-kInfinity, 1}, {10, 2}}, 5, 1},
        EvaluateCase{"InfiniteLaterKey", {{0, 1}, {kInfinity, 2}}, 5, 1},
        EvaluateCase{"NanKeyTime", {{kNan, 1}, {10, 2}}, 5, 1}),
    CaseName<EvaluateCase>);

TEST(Curve, EvaluatesFromTheTableWhereItCoversTheFrameOnlyThere) {
  ANIM curve = MakeCurve({{-10, -10}, {10, 10}});
  curve.baked = {7, 8, 9};
  EXPECT_EQ(EvaluateCurve(curve, 0), 7);
  EXPECT_EQ(EvaluateCurve(curve, 2), 9);
  EXPECT_EQ(EvaluateCurve(curve, 3), 3);    // beyond the table: from the keys
  EXPECT_EQ(EvaluateCurve(curve, -1), -1);  // negative: never the table
}

TEST(Curve, ArraysOfDifferentLengthsUseTheKeysThatHaveTimeAndValue) {
  ANIM curve;
  curve.keyTimes = {0, 10, 20};
  curve.keyValues = {0, 5};  // the third key has no value
  // No tangents: they count as 0.
  EXPECT_EQ(EvaluateCurve(curve, 20), 5);

  BakeCurve(curve, 0, 12);
  std::vector<double> expected;
  for (int frame = 0; frame < 10; ++frame) {
    expected.push_back(5 * FlatTangentEase((frame + 0.1) / 10));
  }
  expected.insert(expected.end(), 3, 5.0);  // from the second key, the last one, on
  ExpectTable(curve.baked, expected);
}

// --- Baking ---

struct FewKeysCase {
  const char* name;
  std::vector<Key> keys;
  std::vector<double> tableBefore;
  int first;
  int last;
  std::vector<double> expected;
};

class BakeFewKeysTest : public testing::TestWithParam<FewKeysCase> {};

TEST_P(BakeFewKeysTest, SetsFirstThroughLastAndKeepsTheFramesBelow) {
  const FewKeysCase& c = GetParam();
  ANIM curve = MakeCurve(c.keys);
  curve.baked = c.tableBefore;
  BakeCurve(curve, c.first, c.last);
  ExpectTable(curve.baked, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Curve, BakeFewKeysTest,
    testing::Values(
        FewKeysCase{"NoKeys", {}, {}, 0, 3, {0, 0, 0, 0}},
        FewKeysCase{"NoKeysOverAnOldTable", {}, {3, 3, 3}, 2, 5, {3, 3, 0, 0, 0, 0}},
        // The key's own time plays no part.
        FewKeysCase{"OneKey", {{7, 4}}, {}, 3, 6, {0, 0, 0, 4, 4, 4, 4}},
        FewKeysCase{"OneKeyOverAnOldTable", {{7, 4}}, {9, 9}, 1, 3, {9, 4, 4, 4}},
        FewKeysCase{"OneKeyFirstAfterLast", {{7, 4}}, {}, 5, 3, {0, 0, 0, 0}},
        FewKeysCase{"OneKeyNegativeFirst", {{7, 4}}, {}, -2, 2, {4, 4, 4}}),
    CaseName<FewKeysCase>);

TEST(Curve, NoKeysEvaluatesToZeroBakedOrNot) {
  ANIM curve;
  BakeCurve(curve, 0, 5);
  for (const int frame : {-1, 0, 5, 6}) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(EvaluateCurve(curve, frame), 0);
  }
}

TEST(Curve, AdjacentKeyFramesAreWrittenWithoutSampling) {
  // Steep tangents would put other values near frame 10 if the segment were sampled.
  ANIM curve = MakeCurve({{10, 3, 80}, {11, 5, -60}});
  BakeCurve(curve, 0, 14);
  ExpectTable(curve.baked, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // before the first key
                            3, 5,                          // the two keys
                            5, 5, 5});                     // after the last key
}

TEST(Curve, FlatTangentsEaseInAndOut) {
  ANIM curve = MakeCurve({{0, 0}, {30, 1}});
  BakeCurve(curve, 0, 40);
  ASSERT_EQ(curve.baked.size(), 41u);

  // 600 samples, x = j / 20. The frame keeps the last sample within 0.1 of it, x = k + 0.1 (the
  // float 0.1 lets exactly 0.1 in), so frame k holds 3u² − 2u³ at u = (k + 0.1) / 30:
  EXPECT_NEAR(curve.baked[0], 3.325925925925926e-05, 1e-15);  // u = 1/300: 3/90000 − 2/27e6
  EXPECT_NEAR(curve.baked[15], 0.5049999259259259, 1e-15);    // u = 15.1/30
  EXPECT_NEAR(curve.baked[29], 0.9973539999999996, 1e-15);    // u = 29.1/30
  for (int frame = 1; frame <= 30; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_GT(curve.baked[frame], curve.baked[frame - 1]);
  }
  for (int frame = 30; frame <= 40; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(curve.baked[frame], 1.0);
  }
}

TEST(Curve, BakingTruncatesKeyTimesToFrames) {
  // Sampled as frames 5 to 9, four frames long: frame k holds 3u² − 2u³ at u = (k − 5 + 0.1) / 4.
  // Frame 5 lies below the first key's time, 5.7, and takes its value.
  ANIM curve = MakeCurve({{5.7, 0}, {9.2, 1}});
  BakeCurve(curve, 0, 12);
  ExpectTable(curve.baked, {0, 0, 0, 0, 0, 0,
                            0.18528125,  // u = 1.1 / 4
                            0.53746875,  // u = 2.1 / 4
                            0.87090625,  // u = 3.1 / 4
                            1, 1, 1, 1});
}

TEST(Curve, EachFrameKeepsTheLastSampleWithinATenthOfIt) {
  // Tangents of 60° on a segment six frames long: handles of 2, control points (0, 0),
  // (1, √3), (5, −√3), (6, 0), so x = 3u + 9u² − 6u³ and y = 3√3·u(1 − u)(1 − 2u), sampled at
  // u = j / 120. The last j whose x lies within 0.1 of each frame, found by hand:
  ANIM curve = MakeCurve({{0, 0, 60}, {6, 0, 60}});
  BakeCurve(curve, 0, 6);
  const std::vector<double> expected = {
      0.12032340453830044,   // j = 3, x = 0.0805
      0.498343493290208,     // j = 27, x = 1.0623
      0.3044620560179667,    // j = 45, x = 2.0391
      -0.02164462102930683,  // j = 61, x = 3.0625
      -0.33851369376954665,  // j = 77, x = 4.0859
      -0.4988306325798367,   // j = 96, x = 5.0880
      0.0};                  // j = 120, the last key
  ASSERT_EQ(curve.baked.size(), expected.size());
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    // The angle's single-precision radians move the sine and cosine by about 1e-8.
    EXPECT_NEAR(curve.baked[frame], expected[frame], 1e-7) << "at frame " << frame;
  }
}

TEST(Curve, SamplingStopsAtTheFirstSampleBeyondTheTable) {
  // The last segment starts beyond the table, at frame 11, and its tangent of 180° swings it
  // back to about frame 5 before it heads for frame 100; it stops at its first sample all the
  // same. The frames keep what the earlier segments wrote: an ease from 0 to 2, then the 2 of
  // the adjacent keys 10 and 11.
  ANIM curve = MakeCurve({{0, 0}, {10, 2}, {11, 5, 180}, {100, 6}});
  BakeCurve(curve, 0, 10);
  std::vector<double> expected;
  for (int frame = 0; frame < 10; ++frame) {
    expected.push_back(2 * FlatTangentEase((frame + 0.1) / 10));
  }
  expected.push_back(2);
  ExpectTable(curve.baked, expected);
}

struct TangentCase {
  double startAngle;
  double endAngle;
};

class BakeTangentsTest : public testing::TestWithParam<TangentCase> {};

TEST_P(BakeTangentsTest, EveryFrameBetweenTheKeysIsWritten) {
  ANIM curve = MakeCurve({{2, 5, GetParam().startAngle}, {50, 8, GetParam().endAngle}});
  curve.baked.assign(61, kNan);  // a frame that nothing writes stays NaN
  BakeCurve(curve, 0, 60);
  for (int frame = 0; frame <= 60; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_FALSE(std::isnan(curve.baked[frame]));
  }
}

INSTANTIATE_TEST_SUITE_P(Curve, BakeTangentsTest,
                         testing::Values(TangentCase{0, 0}, TangentCase{60, -60},
                                         TangentCase{-45, 45}, TangentCase{89, -89}));

struct DegenerateSegmentCase {
  const char* name;
  double thirdKeyTime;
  int firstFrameOfOnes;  // where the segment after the degenerate one starts
};

class BakeDegenerateSegmentTest : public testing::TestWithParam<DegenerateSegmentCase> {};

// The third key's integer time is not after the second's (10): that segment writes nothing.
// The others bake as usual: an ease from 0 to 1 over frames 0 to 10, and then all ones, from
// the third key's frame on, over the ease.
TEST_P(BakeDegenerateSegmentTest, WritesNothingAndTheRestBakes) {
  ANIM curve = MakeCurve({{0, 0}, {10, 1}, {GetParam().thirdKeyTime, 1}, {20, 1}});
  BakeCurve(curve, 0, 22);
  std::vector<double> expected;
  for (int frame = 0; frame <= 22; ++frame) {
    expected.push_back(frame < GetParam().firstFrameOfOnes ? FlatTangentEase((frame + 0.1) / 10)
                                                           : 1.0);
  }
  ExpectTable(curve.baked, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Curve, BakeDegenerateSegmentTest,
    testing::Values(DegenerateSegmentCase{"SameFrame", 10.8, 10},
                    DegenerateSegmentCase{"Backwards", 3, 3}),
    CaseName<DegenerateSegmentCase>);

TEST(Curve, EvaluatesFromTheKeysBeyondABakedTable) {
  ANIM curve = MakeCurve({{-10, -10}, {10, 10}});
  BakeCurve(curve, 0, 5);
  EXPECT_EQ(EvaluateCurve(curve, 8), 8);
  EXPECT_EQ(EvaluateCurve(curve, -3), -3);
}

class BakeNegativeLastTest : public testing::TestWithParam<int> {};

// A table baked earlier for another range must not pass for this one.
TEST_P(BakeNegativeLastTest, LeavesNoTableAndEvaluatesFromTheKeys) {
  ANIM curve = MakeCurve({{0, 0}, {10, 10}});
  BakeCurve(curve, 0, 20);
  BakeCurve(curve, 0, GetParam());
  EXPECT_TRUE(curve.baked.empty());
  EXPECT_EQ(EvaluateCurve(curve, 4), 4);
}

INSTANTIATE_TEST_SUITE_P(Curve, BakeNegativeLastTest,
                         testing::Values(-1, -5, std::numeric_limits<int>::min()));

// --- Keys from files anyone can write ---

struct FarKeysCase {
  const char* name;
  double startTime;
  double endTime;
};

class BakeFarKeysTest : public testing::TestWithParam<FarKeysCase> {};

// Sampled from its start, such a segment would spend the bake's whole sample budget billions of
// frames before the table; the samples that cannot reach the table are skipped instead. The table
// lies in the middle of the segment, where the ease is at one half and climbs 1.5 per segment
// length, less than 1e-7 over the table.
TEST_P(BakeFarKeysTest, SamplesOnlyNearTheTable) {
  ANIM curve = MakeCurve({{GetParam().startTime, 0}, {GetParam().endTime, 1}});
  BakeCurve(curve, 0, 100);
  ASSERT_EQ(curve.baked.size(), 101u);
  for (int frame = 0; frame <= 100; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_NEAR(curve.baked[frame], 0.5, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curve, BakeFarKeysTest,
    testing::Values(FarKeysCase{"BillionsOfFrames", -2e9, 2e9},
                    FarKeysCase{"BeyondTheIntRange", -1e300, 1e300}),
    CaseName<FarKeysCase>);

TEST(Curve, FarKeysWithBackwardTangentsFinish) {
  // Tangents past 90° bend the time back, so the search for the table does not apply; the
  // bake's sample budget ends it instead.
  ANIM curve = MakeCurve({{-2e9, 3, 180}, {2e9, 4, 180}});
  BakeCurve(curve, 0, 10);
  ASSERT_EQ(curve.baked.size(), 11u);
  for (const double value : curve.baked) EXPECT_TRUE(std::isfinite(value));
}

TEST(Curve, NonFiniteTangentsWriteNothingAndSpendNoSamples) {
  // The first segment, 2000 samples long, has NaN for the time of every sample; were it sampled,
  // it would use up the 1760 samples of this bake before the third segment, frames 2 to 8, got
  // any. The second segment goes backwards.
  ANIM curve = MakeCurve({{0, 3, kNan}, {100, 4, kInfinity}, {2, 7}, {8, 7}});
  curve.baked.assign(11, -1);
  BakeCurve(curve, 0, 10);
  ExpectTable(curve.baked, {-1, -1, 7, 7, 7, 7, 7, 7, 7, 7, 7});
}

TEST(Curve, NonFiniteKeysNeitherCrashNorHang) {
  ANIM curve = MakeCurve({{kNan, 1}, {10, kNan}, {kInfinity, 3}, {-kInfinity, kNan}});
  BakeCurve(curve, 0, 20);
  EXPECT_EQ(curve.baked.size(), 21u);
  for (const int frame : {-1, 0, 10, 25}) EvaluateCurve(curve, frame);
}

}  // namespace
