/*
 * Tests the pick colour scheme. PickColourOf writes index + 1 in base-64 digits, red lowest, each
 * digit shifted up two bits, so index 0 gives {4, 0, 0}. DecodePickColour reverses this while
 * ignoring the two low bits, and black stands for no mesh. PickedMesh maps a colour to a mesh of a
 * CharacterModel, refusing bounding boxes and indices with no mesh.
 */
#include "render/pick_colour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/character_model.h"
#include "tests/unit/case_name.h"

namespace {

TEST(PickColour, EveryIndexOfTheSchemeRoundTripsThroughANudgedPixel) {
  for (std::int32_t index = 0; index <= kMaxPickMeshIndex; ++index) {
    const std::optional<PickColour> colour = PickColourOf(index);
    ASSERT_TRUE(colour) << index;
    ASSERT_NE(*colour, PickColour{}) << index;  // never the background
    ASSERT_EQ(DecodePickColour(*colour), index);
    // The two free low bits of each channel, set by multisampling or dithering, change nothing.
    for (std::uint8_t nudge = 1; nudge <= 3; ++nudge) {
      // A nudge of at most 3 keeps the highest digit, 252, within a byte (252 + 3 = 255).
      const PickColour nudged{static_cast<std::uint8_t>(colour->red + nudge),
                              static_cast<std::uint8_t>(colour->green + nudge),
                              static_cast<std::uint8_t>(colour->blue + nudge)};
      ASSERT_EQ(DecodePickColour(nudged), index) << index << " nudged by " << int{nudge};
    }
  }
}

struct ColourCase {
  std::string name;
  std::int32_t index;
  PickColour colour;
};

class PickColourTable : public testing::TestWithParam<ColourCase> {};

TEST_P(PickColourTable, EncodesTheDigits) {
  EXPECT_EQ(PickColourOf(GetParam().index), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickColourTable,
    testing::Values(ColourCase{"FirstMesh", 0, {4, 0, 0}},
                    ColourCase{"SixtyFourthMesh", 63, {0, 4, 0}},
                    ColourCase{"Mesh4095", 4095, {0, 0, 4}},
                    ColourCase{"Mixed", 64 * 64 * 2 + 64 * 3 + 4, {20, 12, 8}},
                    ColourCase{"LastOfTheScheme", kMaxPickMeshIndex, {252, 252, 252}}),
    CaseName<ColourCase>);

TEST(PickColour, BeyondTheSchemeHasNoColour) {
  EXPECT_FALSE(PickColourOf(kMaxPickMeshIndex + 1));
  EXPECT_FALSE(PickColourOf(-1));
}

TEST(PickColour, BlackIsTheBackground) {
  EXPECT_EQ(DecodePickColour({0, 0, 0}), -1);
  // Only the low bits are set, so this decodes like black.
  EXPECT_EQ(DecodePickColour({3, 3, 3}), -1);
  EXPECT_EQ(DecodePickColour({5, 0, 0}), 0);
}

class PickedMeshOfModel : public testing::Test {
 protected:
  // Meshes land at indices 0 (head), 1 (the bounding box) and 2 (hand).
  PickedMeshOfModel() {
    for (const char* name : {"head", "BBX", "hand"}) {
      auto mesh = std::make_unique<MESH>();
      mesh->name = name;
      mesh->isBoundingBox = std::string(name) == "BBX";
      model_.AddMesh(std::move(mesh));
    }
  }

  // Dereferencing is valid because every index up to kMaxPickMeshIndex has a colour.
  std::int32_t Hit(std::int32_t index) { return PickedMesh(*PickColourOf(index), model_); }

  CharacterModel model_;
};

TEST_F(PickedMeshOfModel, HitsAreMeshesOfTheModelButNeverTheBoundingBox) {
  EXPECT_EQ(Hit(0), 0);
  EXPECT_EQ(Hit(1), -1);  // the bounding box hides what is behind it, and is no hit itself
  EXPECT_EQ(Hit(2), 2);
  EXPECT_EQ(Hit(3), -1);  // no such mesh
  EXPECT_EQ(Hit(kMaxPickMeshIndex), -1);
  // An empty colour is black, the background.
  EXPECT_EQ(PickedMesh({}, model_), -1);
}

}  // namespace
