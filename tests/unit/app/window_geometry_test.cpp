#include "app/window_geometry.h"

#include <gtest/gtest.h>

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

}  // namespace
