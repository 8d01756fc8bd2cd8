#include "viewer/window_geometry.h"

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

TEST(ScaleForDpi, RoundsToTheNearestPixel) {
  const struct {
    int length;
    int dpi;
    int expected;
  } cases[] = {
      {8, 96, 8},   {8, 144, 12}, {10, 144, 15}, {32, 120, 40}, {20, 168, 35},
      {7, 144, 11},  // 10.5 rounds up
      {8, 0, 8},    {8, -5, 8},   {8, 100000, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleForDpi(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi << " dpi";
  }
}

TEST(FactorForDpi, KeepsThePhysicalSizeAtEveryScale) {
  const struct {
    float factor;
    int dpi;
    PixelSize expected;
  } cases[] = {
      {1.0f, 96, {240, 320}},  {1.0f, 144, {360, 480}}, {1.0f, 120, {300, 400}},
      {0.5f, 192, {240, 320}}, {1.5f, 168, {630, 840}},
      // Filling the screen fills it at any scale.
      {0.0f, 144, {576, 768}},
      // No scale, or an absurd one, is 100%.
      {1.0f, 0, {240, 320}},   {1.0f, -96, {240, 320}}, {1.0f, 100000, {240, 320}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " at " << c.dpi << " dpi");
    EXPECT_EQ(ScaledWindowSize(FactorForDpi(c.factor, c.dpi), kBase, kScreen), c.expected);
  }
}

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
// 1280 × 1024 to its left, without a taskbar.
const std::vector<Monitor> kMonitors = {
    {{{0, 0}, {1024, 768}}, {{0, 0}, {1024, 728}}},
    {{{-1280, 0}, {1280, 1024}}, {{-1280, 0}, {1280, 1024}}},
};

struct PlaceCase {
  const char* name;
  ScreenPoint saved;
  ScreenPoint expected;
};

class PlaceOnMonitorsTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOnMonitorsTest, KeepsTheWindowOnAMonitor) {
  EXPECT_EQ(PlaceOnMonitors(GetParam().saved, kBase, kMonitors), GetParam().expected);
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
        // No monitor shows it (a monitor unplugged since): the nearest one's work area, above
        // its taskbar.
        PlaceCase{"RightOfEverything", {3000, 500}, {784, 408}},
        PlaceCase{"AboveTheSecondMonitor", {-1000, -500}, {-1000, 0}},
        PlaceCase{"BelowBothNearerTheSecond", {100, 2000}, {-240, 704}},
        PlaceCase{"FarOutside", {-2147483647 - 1, 2147483647}, {-1280, 704}}),
    CaseName<PlaceCase>);

TEST(PlaceOnMonitors, NoMonitorsKnownKeepsTheSavedPosition) {
  EXPECT_EQ(PlaceOnMonitors({500, 500}, kBase, {}), (ScreenPoint{500, 500}));
}

TEST(MonitorFor, TheMonitorShowingMostOrTheNearest) {
  EXPECT_EQ(MonitorFor({-200, 0}, kBase, kMonitors), &kMonitors[1]);  // 200 left, 40 right
  EXPECT_EQ(MonitorFor({-100, 0}, kBase, kMonitors), &kMonitors[0]);  // 100 left, 140 right
  EXPECT_EQ(MonitorFor({1500, 900}, kBase, kMonitors), &kMonitors[0]);
  EXPECT_EQ(MonitorFor({0, 0}, kBase, {}), nullptr);
}

}  // namespace
