/*
 * Checks how balloon text is prepared. BuildBodyText turns markup into body text, and PageAt with
 * NextPageStart walks that text one page at a time. Parameterised cases pair an input with its
 * exact expected output, in ASCII and in Shift-JIS. In Shift-JIS a two-byte character can straddle
 * the 128-byte wrap point, or carry a second byte that looks like a backslash or a lead byte.
 * PageLines then splits a page at its line feeds.
 */
#include "balloon/balloon_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/unit/case_name.h"

namespace {

// Plain literals are Shift-JIS here. "ソ" is 0x83 0x5C (its second half looks like a
// backslash); "ン" is 0x83 0x93 (its second half looks like a lead byte).
const std::string x127(127, 'x');

struct BodyCase {
  std::string name;
  std::string text;
  std::string body;
};

class BodyText : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyText, BreaksWrapsAndTrims) { EXPECT_EQ(BuildBodyText(GetParam().text), GetParam().body); }

// Traced from the cases: only the first lowercase br tag becomes a blank line, and later ones
// vanish like any tag. A tag ends at its first '>', even inside quotes, and an unclosed tag
// swallows the rest. Each line feed is doubled and trailing blanks are cut. A line breaks after
// 128 counted bytes, so 300 bytes give 128, 128 and 44. In the last case 100 x and 28 y fill a
// line, because the tag's bytes are not counted.
INSTANTIATE_TEST_SUITE_P(
    Ascii, BodyText,
    testing::Values(
        BodyCase{"OnlyTheFirstBrBreaks", "A<br>B<br>C", "A\n\nBC"},
        BodyCase{"SelfClosingBr", "A<br/>B", "A\n\nB"},
        BodyCase{"UpperCaseBrIsJustATag", "A<BR>B", "AB"},
        BodyCase{"LineFeedsDoubled", "a\nb", "a\n\nb"},
        BodyCase{"TagsRemoved", "<b>bold</b> <a href=\"x>y\">text", "bold y\">text"},
        BodyCase{"UnclosedTagDropsTheRest", "ab<c d e", "ab"},
        BodyCase{"TrailingBlanksTrimmed", "abc \r\n\t \n", "abc"},
        BodyCase{"OnlyBlanksLeaveNothing", " \n\t\r", ""},
        BodyCase{"Empty", "", ""},
        BodyCase{"ThreeHundredBytesInLinesOf128", std::string(300, 'x'),
                 std::string(128, 'x') + "\n" + std::string(128, 'x') + "\n" + std::string(44, 'x')},
        BodyCase{"ExactlyOneLine", std::string(128, 'x'), std::string(128, 'x')},
        BodyCase{"LineFeedRestartsTheCount", std::string(100, 'x') + "\n" + std::string(128, 'y'),
                 std::string(100, 'x') + "\n\n" + std::string(128, 'y')},
        BodyCase{"TagBytesDoNotCount", std::string(100, 'x') + "<" + std::string(50, 't') + ">" +
                                           std::string(28, 'y') + "z",
                 std::string(100, 'x') + std::string(28, 'y') + "\nz"}),
    CaseName<BodyCase>);

// A character whose lead byte is the 128th byte is finished on that line, so 127 x plus ソ makes a
// 129-byte line. A lone lead byte at the end is kept, and one before a line feed stands alone. One
// before a tag pairs with the first byte after the tag.
INSTANTIATE_TEST_SUITE_P(
    ShiftJis, BodyText,
    testing::Values(
        BodyCase{"CharacterEndingAt128", std::string(126, 'x') + "ソz", std::string(126, 'x') + "ソ\nz"},
        BodyCase{"CharacterAcross128Finished", x127 + "ソz", x127 + "ソ\nz"},
        BodyCase{"SecondHalfInTheLeadByteRange", x127 + "ンンン", x127 + "ン\nンン"},
        BodyCase{"CutOffLeadByteKept", "a\x83", "a\x83"},
        BodyCase{"LeadByteBeforeALineFeedStandsAlone", "\x83\nb", "\x83\n\nb"},
        BodyCase{"LeadByteAt128BeforeATag", x127 + "\x83<i>z!", x127 + "\x83z\n!"},
        BodyCase{"JapaneseBreak", "こんにちは<br>さようなら", "こんにちは\n\nさようなら"}),
    CaseName<BodyCase>);

// Only lines ended by a line feed are measured. 129 is 128 plus the second byte of a character
// begun at the limit.
TEST(BodyText, AnyLengthWrapsIntoLinesOfAtMost129Bytes) {
  std::string text;
  for (int index = 0; index < 1000; ++index) text += index % 3 == 0 ? "ソ" : "a";
  const std::string body = BuildBodyText(text);
  std::size_t lineStart = 0;
  for (std::size_t end = body.find('\n'); end != std::string::npos; end = body.find('\n', lineStart)) {
    EXPECT_LE(end - lineStart, 129u);
    lineStart = end + 1;
  }
}

struct PageCase {
  std::string name;
  std::string body;
  std::vector<std::string> pages;  // the text of each page, in order
};

class Pages : public testing::TestWithParam<PageCase> {};

TEST_P(Pages, RunUpToEachBackslashZero) {
  const PageCase& test = GetParam();
  std::vector<std::string> pages;
  std::size_t start = 0;
  // The loop stops at a zero length, so a page with empty text, as in EmptyFirstPage, must still
  // report a nonzero length.
  for (BalloonPage page = PageAt(test.body, start); page.length > 0;
       page = PageAt(test.body, start)) {
    // Each page must lie wholly inside the body, however the separators fall.
    ASSERT_LE(start + page.length, test.body.size());
    pages.emplace_back(page.text);
    start = NextPageStart(start, page);
  }
  EXPECT_EQ(pages, test.pages);
}

// A separator is a backslash followed by 0. A 0x5C that is the second byte of ソ does not start
// one, and a trailing separator adds no empty page.
INSTANTIATE_TEST_SUITE_P(
    Table, Pages,
    testing::Values(
        PageCase{"ThreePages", "one\\0two\\0three", {"one", "two", "three"}},
        PageCase{"OnePage", "a\nb", {"a\nb"}},
        PageCase{"EmptyFirstPage", "\\0next", {"", "next"}},
        PageCase{"SeparatorAtTheEnd", "only\\0", {"only"}},
        PageCase{"BackslashWithoutZero", "a\\b\\", {"a\\b\\"}},
        PageCase{"SecondHalfIsNoBackslash", "aソ0b", {"aソ0b"}},
        PageCase{"SeparatorAfterAShiftJisCharacter", "ソ\\0ン", {"ソ", "ン"}},
        PageCase{"CutOffLeadByteAtTheEnd", "ab\x83", {"ab\x83"}},
        PageCase{"Empty", "", {}}),
    CaseName<PageCase>);

// A start at or past the end of the body gives the zero length that ends a walk.
TEST(Pages, PastTheEndIsNoPage) {
  EXPECT_EQ(PageAt("abc", 3).length, 0u);
  EXPECT_EQ(PageAt("abc", 4).length, 0u);
}

// Empty pieces are kept: a trailing line feed gives a last empty line, and empty text gives one
// empty line.
TEST(PageLines, SplitAtLineFeeds) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(PageLines("a\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(PageLines("a\n"), (Lines{"a", ""}));
  EXPECT_EQ(PageLines(""), (Lines{""}));
  EXPECT_EQ(PageLines("ソ\nン"), (Lines{"ソ", "ン"}));
}

}  // namespace
