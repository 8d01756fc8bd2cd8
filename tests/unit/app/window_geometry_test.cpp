#include "app/window_geometry.h"

#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

namespace {

constexpr PixelSize kBase{240, 320};
constexpr PixelSize kScreen{1024, 768};

struct ScaleCase {
  float factor;
  PixelSize base;
  PixelSize expected;
};

class ScaledWindowSizeTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledWindowSizeTest, ScalesTheBaseOrFillsTheScreen) {
  EXPECT_EQ(ScaledWindowSize(GetParam().factor, GetParam().base, kScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScaledWindowSizeTest,
    testing::Values(ScaleCase{1.0f, kBase, {240, 320}}, ScaleCase{2.5f, kBase, {600, 800}},
                    ScaleCase{0.5f, kBase, {120, 160}}, ScaleCase{0.0f, kBase, {576, 768}},
                    ScaleCase{0.0f, {1024, 512}, {1024, 512}},  // wider than the screen
                    ScaleCase{0.0f, {300, 300}, {768, 768}},    // square: full height
                    // Registry values that give no usable window fall back to the base size.
                    ScaleCase{-1.0f, kBase, {240, 320}}, ScaleCase{1e9f, kBase, {240, 320}},
                    ScaleCase{0.001f, kBase, {240, 320}}));

struct ClampCase {
  ScreenPoint saved;
  ScreenPoint expected;
};

class ClampWindowPositionTest : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampWindowPositionTest, KeepsTheWindowOnTheScreen) {
  EXPECT_EQ(ClampWindowPosition(GetParam().saved, kBase, kScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, ClampWindowPositionTest,
                         testing::Values(ClampCase{{900, -20}, {784, 0}},
                                         ClampCase{{-30, 600}, {0, 448}},
                                         ClampCase{{100, 200}, {100, 200}},
                                         ClampCase{{-2147483647 - 1, 2147483647}, {0, 448}}));

TEST(ClampWindowPosition, WindowLargerThanTheScreenGoesToTheCorner) {
  EXPECT_EQ(ClampWindowPosition({50, 50}, {2000, 1000}, kScreen), (ScreenPoint{0, 0}));
}

// A primary monitor of 1024 × 768 with a taskbar of 40 at its bottom, and a second one of
// 1280 × 1024 to its left.
const std::vector<ScreenArea> kMonitors = {{{0, 0}, {1024, 768}}, {{-1280, 0}, {1280, 1024}}};
constexpr ScreenArea kPrimaryWorkArea{{0, 0}, {1024, 728}};

struct PlaceCase {
  const char* name;
  ScreenPoint saved;
  ScreenPoint expected;
};

class PlaceOnMonitorsTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOnMonitorsTest, KeepsTheWindowOnAMonitor) {
  EXPECT_EQ(PlaceOnMonitors(GetParam().saved, kBase, kMonitors, kPrimaryWorkArea),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PlaceOnMonitorsTest,
    testing::Values(
        PlaceCase{"OnThePrimary", {100, 200}, {100, 200}},
        // Partly off the primary: pulled in as far as needed, over the taskbar too.
        PlaceCase{"OverThePrimarysEdge", {900, -20}, {784, 0}},
        PlaceCase{"OnTheSecondMonitor", {-1000, 600}, {-1000, 600}},
        PlaceCase{"BelowTheSecondMonitor", {-1000, 1000}, {-1000, 704}},
        // Mostly on the second monitor: it stays there.
        PlaceCase{"AcrossBothMostlyLeft", {-200, 100}, {-240, 100}},
        // No monitor shows it: the primary's work area, above the taskbar.
        PlaceCase{"RightOfEverything", {3000, 500}, {784, 408}},
        PlaceCase{"BelowThePrimary", {100, 2000}, {100, 408}},
        PlaceCase{"FarOutside", {-2147483647 - 1, 2147483647}, {0, 408}}),
    CaseName<PlaceCase>);

TEST(PlaceOnMonitors, NoMonitorsKnownGivesTheWorkArea) {
  EXPECT_EQ(PlaceOnMonitors({500, 500}, kBase, {}, kPrimaryWorkArea), (ScreenPoint{500, 408}));
}

}  // namespace
