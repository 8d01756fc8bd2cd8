#include "balloon/balloon_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

// A fixed-pitch stand-in for the fonts: the title's bytes 10 pixels wide in lines 20 high, the
// body's 6 wide in lines 12 high (a quarter of 12 is 3, of 20 is 5).
TextExtent MeasureFixedPitch(BalloonFont font, std::string_view line) {
  const int bytes = static_cast<int>(line.size());
  return font == BalloonFont::Title ? TextExtent{10 * bytes, 20} : TextExtent{6 * bytes, 12};
}

struct Line {
  BalloonFont font;
  std::string text;
  int x;
  int y;
  bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
  *out << (line.font == BalloonFont::Title ? "title " : "body ") << '"' << line.text << "\" at "
       << line.x << ", " << line.y;
}

struct LayoutCase {
  std::string name;
  std::string title;
  std::string page;
  std::vector<Line> lines;
  PixelSize size;
  int dpi = kDefaultDpi;
};

class BalloonBox : public testing::TestWithParam<LayoutCase> {};

TEST_P(BalloonBox, PlacesEachLineAndSizesTheBox) {
  const LayoutCase& test = GetParam();
  const BalloonLayout layout = LayOutBalloon(test.title, test.page, MeasureFixedPitch, test.dpi);
  std::vector<Line> lines;
  for (const PlacedLine& line : layout.lines) {
    lines.push_back({line.font, std::string(line.text), line.x, line.y});
  }
  EXPECT_EQ(lines, test.lines);
  EXPECT_EQ(layout.size, test.size);
}

constexpr BalloonFont kTitle = BalloonFont::Title;
constexpr BalloonFont kBody = BalloonFont::Body;

INSTANTIATE_TEST_SUITE_P(
    Table, BalloonBox,
    testing::Values(
        // Each line starts 12 + 3 below the last. The box: the widest line with 8 on either side,
        // the last line's end (30) with 8 below.
        LayoutCase{"TwoLines", "", "ab\ncde", {{kBody, "ab", 8, 8}, {kBody, "cde", 8, 23}}, {34, 38}},
        // The heading ends at 25, so the body starts at 35; the box adds those 35 again.
        LayoutCase{"WithATitle", "T", "ab", {{kTitle, "T", 8, 8}, {kBody, "ab", 8, 43}}, {28, 93}},
        LayoutCase{"AWiderTitle", "Title", "ab", {{kTitle, "Title", 8, 8}, {kBody, "ab", 8, 43}},
                   {66, 93}},
        // A blank line keeps its height.
        LayoutCase{"ABlankLine", "", "a\n\nb",
                   {{kBody, "a", 8, 8}, {kBody, "", 8, 23}, {kBody, "b", 8, 38}}, {22, 53}},
        // At 150% the insets are 12 and the gap below the heading 15; the text comes measured.
        LayoutCase{"WithATitleAt150Percent", "T", "ab",
                   {{kTitle, "T", 12, 12}, {kBody, "ab", 12, 52}}, {36, 107}, 144}),
    CaseName<LayoutCase>);

}  // namespace
