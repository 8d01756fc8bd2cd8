/*
 * Tests the scene lexer on single lines: word counting, token splitting with quotes and nested
 * parentheses, the cut of over-long tokens, and number parsing. Tokens drives NextToken over one
 * advancing cursor and treats an empty token as the end of the line. Each number case reads its
 * text twice from the same start, once with NextNumber and once with NextInt, so one table fixes
 * both the double and the 32-bit integer that a text gives.
 */
#include "scene/scene_lexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const char* line, std::size_t limit = kNameLimit) {
  std::vector<std::string> tokens;
  const char* cursor = line;
  for (std::string token = NextToken(cursor, limit); !token.empty(); token = NextToken(cursor, limit)) {
    tokens.push_back(token);
  }
  return tokens;
}

// An end of string with no terminator adds nothing: "no terminator" is just its two words, and an
// empty line counts zero.
TEST(CountWords, CountsTheTerminatorAsOneMoreWord) {
  EXPECT_EQ(CountWords("mesh body World\n"), 4);
  EXPECT_EQ(CountWords("  f 1 2 3\r"), 5);
  EXPECT_EQ(CountWords("no terminator"), 2);
  EXPECT_EQ(CountWords(""), 0);
  EXPECT_EQ(CountWords("\x83\x5c\x83\x74\n"), 2);  // Shift-JIS bytes are never white space
}

TEST(NextToken, QuotesAndParenthesesHoldSpaces) {
  EXPECT_EQ(Tokens("a \"b c\" (d (e f)) g\n"),
            (std::vector<std::string>{"a", "\"b c\"", "(d (e f))", "g"}));
  EXPECT_EQ(Tokens("\tkey\tvalue  \n"), (std::vector<std::string>{"key", "value"}));
}

// The returned token stops at 63 bytes, but the cursor moves past all 100, so the next read starts
// at "next" and not at the 37 bytes left over.
TEST(NextToken, LongTokensAreCutButSkippedWhole) {
  const std::string line = std::string(100, 'x') + " next\n";
  const char* cursor = line.c_str();
  EXPECT_EQ(NextToken(cursor, 63), std::string(63, 'x'));
  EXPECT_EQ(NextToken(cursor, 63), "next");
}

struct NumberCase {
  const char* text;
  double number;
  std::int32_t integer;
};

class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsLikeTheCLibrary) {
  const char* cursor = GetParam().text;
  EXPECT_EQ(NextNumber(cursor), GetParam().number);
  // NextNumber advanced the cursor, so it is reset before the integer read.
  cursor = GetParam().text;
  EXPECT_EQ(NextInt(cursor), GetParam().integer);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTest,
    testing::Values(NumberCase{"12.5\n", 12.5, 12}, NumberCase{"-3.9", -3.9, -3},
                    NumberCase{"120.9", 120.9, 120}, NumberCase{"1e3", 1000.0, 1000},
                    NumberCase{"4294967295", 4294967295.0, -1},  // the low 32 bits
                    NumberCase{"word", 0.0, 0}, NumberCase{"7abc", 7.0, 7}, NumberCase{"\n", 0.0, 0},
                    NumberCase{"1e30", 1e30, 0},  // beyond 64 bits: no value, 0
                    NumberCase{".5", 0.5, 0}, NumberCase{"-.5e1)", -5.0, -5},
                    NumberCase{"+2.5", 2.5, 2}, NumberCase{"0x1p3", 8.0, 8},
                    NumberCase{"-0X10", -16.0, -16}, NumberCase{"1e400", HUGE_VAL, 0},
                    NumberCase{"-Infinity", -HUGE_VAL, 0}, NumberCase{"4.9e-324", 4.9e-324, 0},
                    NumberCase{"0.1000000000000000055511151231257827", 0.1, 0}));

TEST(NextNumber, ReadsALongNumberCutAtTheTokenLimit) {
  const std::string line = "1" + std::string(299, '0') + " 7\n";
  const char* cursor = line.c_str();
  EXPECT_EQ(NextNumber(cursor), 1e254);  // the first 255 digits
  // The digits past the cut are skipped with the token, so the next number read is 7.
  EXPECT_EQ(NextNumber(cursor), 7.0);
}

TEST(ReadLeadingInt, ReadsLikeAtoiWithoutOverflow) {
  EXPECT_EQ(ReadLeadingInt("42/7"), 42);
  EXPECT_EQ(ReadLeadingInt("-5x"), -5);
  EXPECT_EQ(ReadLeadingInt("x5"), 0);
  EXPECT_EQ(ReadLeadingInt(""), 0);
  // Digits past the 32-bit range still give a fixed result, the constant below, and not a clamp to
  // the largest int.
  EXPECT_EQ(ReadLeadingInt("99999999999999999999"), static_cast<std::int32_t>(0x630FFFFFu));
}

}  // namespace
