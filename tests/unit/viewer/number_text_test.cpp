#include "viewer/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TextCase {
  float number;
  const char* text;
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, WritesTheShortestSixDigitFormAndReadsItBack) {
  EXPECT_EQ(NumberToText(GetParam().number), GetParam().text);
  EXPECT_EQ(TextToNumber(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NumberTextTest,
    testing::Values(TextCase{200.0f, "200"}, TextCase{12.5f, "12.5"},
                    TextCase{12.05f, "12.05"},  // the zero after the point stays
                    TextCase{-0.5f, "-0.5"}, TextCase{0.0f, "0"}, TextCase{305.0f, "305"},
                    TextCase{1.5f, "1.5"}, TextCase{-3.25f, "-3.25"},
                    TextCase{0.000001f, "0.000001"}, TextCase{-135.0f, "-135"},
                    // Integer parts beyond 32 bits are written exactly.
                    TextCase{1e20f, "100000002004087734272"}));

TEST(NumberToText, DropsFractionsBelowTheSixthDigit) {
  EXPECT_EQ(NumberToText(7.0000001f), "7");
  EXPECT_EQ(NumberToText(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(NumberToText(std::numeric_limits<float>::infinity()), "0");
}

struct ReadCase {
  const char* text;
  float number;
};

class TextToNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(TextToNumberTest, ReadsDigitsPointMinusAndSpaces) {
  EXPECT_EQ(TextToNumber(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumberTest,
    testing::Values(ReadCase{"", 0.0f}, ReadCase{" 42 ", 42.0f}, ReadCase{"4-2", -42.0f},
                    ReadCase{"1.2.5", 1.25f},  // a second point is no digit
                    ReadCase{"12a", 0.0f},     // any other character makes the whole text 0
                    ReadCase{"1e5", 0.0f},
                    ReadCase{"0.1234567891234", 0.123456789f},
                    // Past the float range reads as invalid, not as infinity.
                    ReadCase{"1000000000000000000000000000000000000000000", 0.0f}));

}  // namespace
