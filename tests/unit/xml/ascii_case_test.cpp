#include "xml/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/case_name.h"

namespace {

struct CaseFoldingCase {
  std::string name;
  std::string text;
  std::string other;
  bool equal;
};

class AsciiCase : public testing::TestWithParam<CaseFoldingCase> {};

TEST_P(AsciiCase, PairsOnlyAsciiLetters) {
  const CaseFoldingCase& test = GetParam();
  EXPECT_EQ(EqualsIgnoringAsciiCase(test.text, test.other), test.equal);
  EXPECT_EQ(EqualsIgnoringAsciiCase(test.other, test.text), test.equal);
}

// Beside the letters stand bytes one bit apart, as A and a are: folding by that bit alone, or by
// the C library's locale, would pair them too.
INSTANTIATE_TEST_SUITE_P(
    Bytes, AsciiCase,
    testing::Values(CaseFoldingCase{"LettersInAnyCase", "Shift_JIS", "sHIFT_jis", true},
                    CaseFoldingCase{"FirstAndLastLetters", "AZ", "az", true},
                    CaseFoldingCase{"AtSignAndBacktick", "@", "`", false},
                    CaseFoldingCase{"BracketAndBrace", "[", "{", false},
                    CaseFoldingCase{"LatinOneLetters", "\xC1", "\xE1", false},
                    CaseFoldingCase{"DifferentLengths", "ab", "abc", false},
                    CaseFoldingCase{"Empty", "", "", true}),
    CaseName<CaseFoldingCase>);

}  // namespace
