/*
 * Checks how multisample pixel formats are listed and picked. PixelFormatEntriesFrom turns (sample
 * count, pixel format) pairs into entries sorted by rising sample count, with one entry per count.
 * ChoosePixelFormatEntry returns the format of the entry with the most samples not above the
 * antialiasing setting, or its third argument when no entry qualifies.
 */
#include "render/pixel_format_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelFormatEntries, SortedUniqueAndLabelled) {
  // The plain format first, then the multisampled finds from 64 samples down; the multisampled
  // single-sample format replaces the plain one.
  const auto entries = PixelFormatEntriesFrom({{1, 7}, {8, 30}, {4, 20}, {2, 10}, {1, 9}});
  // Five pairs give four entries because the two pairs with one sample collapse into one, and the
  // later pair's format 9 is kept over 7.
  ASSERT_EQ(entries.size(), 4u);
  const int samples[] = {1, 2, 4, 8};
  const int formats[] = {9, 10, 20, 30};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].samples, samples[i]);
    EXPECT_EQ(entries[i].pixelFormat, formats[i]);
    // Each label is the decimal sample count followed by one fixed suffix, so the third entry's
    // label is "4" plus that suffix.
    EXPECT_EQ(entries[i].label, std::to_string(samples[i]) + "倍");
  }
}

struct ChoiceCase {
  int factorAa;
  int expected;
};

class ChoosePixelFormatTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoosePixelFormatTest, MostSamplesNotAboveTheSetting) {
  const auto entries = PixelFormatEntriesFrom({{1, 9}, {2, 10}, {4, 20}, {8, 30}});
  // A setting of 3 matches no count, so the largest count not above it, 2, gives format 10. A
  // setting of 64 is above every count and takes the top one, 8, giving 30. A setting of 0 is
  // below the smallest count, so the third argument 0 comes back.
  EXPECT_EQ(ChoosePixelFormatEntry(entries, GetParam().factorAa, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, ChoosePixelFormatTest,
                         testing::Values(ChoiceCase{4, 20}, ChoiceCase{3, 10},
                                         ChoiceCase{64, 30}, ChoiceCase{1, 9},
                                         ChoiceCase{0, 0}));  // none qualifies: unchanged

TEST(ChoosePixelFormat, KeepsThePreviousChoiceWhenNoneQualifies) {
  // An empty list has nothing to choose from, so the previous choice 17 passes through unchanged.
  EXPECT_EQ(ChoosePixelFormatEntry({}, 4, 17), 17);
}

}  // namespace
