/*
 * Tests BuildDisplaySizes, which lists multiples of a base window size and ends with a fill-screen
 * entry of factor 0. The multiples are tried as 0.5, 1, 1.5, 2 and then whole numbers up to 8, and
 * the list stops at the first factor where either side would not be below the screen's. The
 * fill-screen entry is the largest base-shaped size the screen holds, e.g. 240 × 320 on 1024 × 768
 * gives 576 × 768. DisplaySizeIndexOf then finds an entry's position by its factor.
 */
#include "app/display_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

struct DisplaySizesCase {
  const char* name;
  PixelSize base;
  PixelSize screen;
  std::vector<std::string> labels;
};

class BuildDisplaySizesTest : public testing::TestWithParam<DisplaySizesCase> {};

// The labels are compared in order, which also checks the order of the factors; the fill-screen
// entry is always the last one.
TEST_P(BuildDisplaySizesTest, FittingFactorsThenTheFillScreenEntry) {
  const std::vector<DisplaySizeChoice> sizes =
      BuildDisplaySizes(GetParam().base, GetParam().screen);
  std::vector<std::string> labels;
  for (const DisplaySizeChoice& size : sizes) labels.push_back(size.label);
  EXPECT_EQ(labels, GetParam().labels);
  // back() is only reached when the list is not empty.
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().factor, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BuildDisplaySizesTest,
    testing::Values(
        // Factor 3 stops the list: 720 is below 1024, but 960 is not below 768.
        DisplaySizesCase{"PortraitBase",
                         {240, 320},
                         {1024, 768},
                         {"0.5倍(120×160)", "1倍(240×320)", "1.5倍(360×480)", "2倍(480×640)",
                          "画面いっぱい(576×768)"}},
        // A side equal to the screen's does not fit.
        DisplaySizesCase{"BaseAsLargeAsTheScreen",
                         {1024, 768},
                         {1024, 768},
                         {"0.5倍(512×384)", "画面いっぱい(1024×768)"}},
        DisplaySizesCase{"SquareBaseOnAWideScreen",
                         {100, 100},
                         {1024, 768},
                         {"0.5倍(50×50)", "1倍(100×100)", "1.5倍(150×150)", "2倍(200×200)",
                          "3倍(300×300)", "4倍(400×400)", "5倍(500×500)", "6倍(600×600)",
                          "7倍(700×700)", "画面いっぱい(768×768)"}},
        DisplaySizesCase{"TinyBaseStopsAtEight",
                         {10, 10},
                         {1024, 768},
                         {"0.5倍(5×5)", "1倍(10×10)", "1.5倍(15×15)", "2倍(20×20)", "3倍(30×30)",
                          "4倍(40×40)", "5倍(50×50)", "6倍(60×60)", "7倍(70×70)", "8倍(80×80)",
                          "画面いっぱい(768×768)"}},
        DisplaySizesCase{"NothingFitsButTheFillScreenEntry",
                         {4000, 3000},
                         {1024, 768},
                         {"画面いっぱい(1024×768)"}}),
    CaseName<DisplaySizesCase>);

// The portrait list holds 0.5, 1, 1.5, 2 and the fill-screen entry, so 1.5 sits at index 2 and
// factor 0 at 4, while 2.5, which no entry has, gives -1.
TEST(DisplaySizeIndexOf, FindsTheFactorOrNone) {
  const std::vector<DisplaySizeChoice> sizes = BuildDisplaySizes({240, 320}, {1024, 768});
  EXPECT_EQ(DisplaySizeIndexOf(sizes, 1.5f), 2);
  EXPECT_EQ(DisplaySizeIndexOf(sizes, 0.0f), 4);  // the fill-screen entry
  EXPECT_EQ(DisplaySizeIndexOf(sizes, 2.5f), -1);
}

}  // namespace
