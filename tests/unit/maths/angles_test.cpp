#include "maths/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kFloatPi = 3.1415927410125732;  // π rounded to a float

struct ConversionCase {
  double (*convert)(double);
  double input;
  double expected;  // exact: every result is a float
};

class AngleConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(AngleConversionTest, RoundsToTheFloatOfTheFloatPiFormula) {
  EXPECT_EQ(GetParam().convert(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, AngleConversionTest,
    testing::Values(
        ConversionCase{DegreesToRadians, 180.0, kFloatPi},
        ConversionCase{DegreesToRadians, 90.0, 1.5707963705062866},  // just past π/2
        ConversionCase{DegreesToRadians, -45.0, -0.7853981852531433},
        // 7 × kFloatPi / 180 = 0.12217305103937785 lies nearer 0.12217304855585098 than the
        // next float up, 0.12217305600643158, which is what rounding the product to a float
        // before the division would give.
        ConversionCase{DegreesToRadians, 7.0, 0.12217304855585098},
        // The angle is rounded to a float first: 0.3 becomes 0.30000001192092896, and
        // 0.005235988109747088 rounds to 0.0052359881810843945, where 0.3 itself would give
        // 0.005235987715423107.
        ConversionCase{DegreesToRadians, 0.3, 0.0052359881810843945},
        ConversionCase{DegreesToRadians, 1e39, kInfinity},  // beyond the float range
        ConversionCase{RadiansToDegrees, 1.5708, 90.00020599365234},
        ConversionCase{RadiansToDegrees, 1.5707963, 89.99999237060547},
        ConversionCase{RadiansToDegrees, kFloatPi, 180.0},
        // 0.001 as a float is 0.0010000000474974513; times 180 / kFloatPi that is
        // 0.05729578064008547, whose float is 0.0572957806289196 (0.001 itself would give
        // 0.0572957769036293).
        ConversionCase{RadiansToDegrees, 0.001, 0.0572957806289196},
        ConversionCase{RadiansToDegrees, -1e300, -kInfinity}));

TEST(AngleConversion, NanStaysNan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(DegreesToRadians(nan)));
  EXPECT_TRUE(std::isnan(RadiansToDegrees(nan)));
}

}  // namespace
