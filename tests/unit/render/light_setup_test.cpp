/*
 * Tests LightSetupAt, which turns a LIGHT at a frame into the colours and position handed to the
 * lighting pipeline. Each kind in the table puts the light's colour into one term: ambient for
 * ambient lights, diffuse for point and directional lights, which also get a fixed grey specular.
 * A kind outside these leaves the colours unset. The rotate curves turn the default direction, and
 * translation has no effect.
 */
#include "render/light_setup.h"

#include <gtest/gtest.h>

#include "tests/unit/anim/pose_fixtures.h"

#include "tests/unit/case_name.h"

namespace {

constexpr ColorRGBA kColour{0.5f, 0.6f, 0.7f, 1.0f};
constexpr ColorRGBA kBlack{0, 0, 0, 0};
// The specular term expected for point and directional lights: 0.8 grey with zero alpha, not the
// light's own colour.
constexpr ColorRGBA kGrey{0.8f, 0.8f, 0.8f, 0};

struct KindCase {
  const char* name;
  std::int32_t kind;
  ColorRGBA ambient, diffuse, specular;
};

class LightKinds : public testing::TestWithParam<KindCase> {};

TEST_P(LightKinds, GiveTheirColourToTheirOwnTerm) {
  LIGHT light;
  light.kind = GetParam().kind;
  light.color = kColour;
  const LightSetup setup = LightSetupAt(light, 0);
  EXPECT_TRUE(setup.setsColours);
  EXPECT_EQ(setup.ambient, GetParam().ambient);
  EXPECT_EQ(setup.diffuse, GetParam().diffuse);
  EXPECT_EQ(setup.specular, GetParam().specular);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LightKinds,
    testing::Values(KindCase{"Ambient", AmbientLight, kColour, kBlack, kBlack},
                    KindCase{"Point", PointLight, kBlack, kColour, kGrey},
                    KindCase{"Directional", DirectionalLight, kBlack, kColour, kGrey}),
    CaseName<KindCase>);

TEST(LightSetupAt, ALightOfNoKnownKindKeepsThePipelinesColours) {
  LIGHT light;
  // 7 matches none of the three kinds in the table above.
  light.kind = 7;
  light.color = kColour;
  EXPECT_FALSE(LightSetupAt(light, 0).setsColours);
}

struct DirectionCase {
  const char* name;
  double x, y, z;  // rotate curves, degrees
  std::array<float, 4> position;
};

class LightDirections : public testing::TestWithParam<DirectionCase> {};

// The light shines along its Z axis turned by Z, then Y, then X (X acting first); where it sits
// plays no part.
TEST_P(LightDirections, TurnTheDefaultDirection) {
  LIGHT light;
  light.rotateX = Constant(GetParam().x);
  light.rotateY = Constant(GetParam().y);
  light.rotateZ = Constant(GetParam().z);
  // A translation of 50 must leave the result unchanged, and the expected fourth component 0 marks
  // a direction rather than a point.
  light.translateX = Constant(50.0);
  const LightSetup setup = LightSetupAt(light, 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(setup.position[i], GetParam().position[i], 1e-6) << i;
}

// XThenZ traced: X by 90 turns (0, 0, 1) into (0, -1, 0), then Z by 90 turns that into (1, 0, 0).
// In XThenY the Y turn leaves (0, -1, 0) as it is.
INSTANTIATE_TEST_SUITE_P(
    Turns, LightDirections,
    testing::Values(DirectionCase{"Unturned", 0, 0, 0, {0, 0, 1, 0}},
                    DirectionCase{"AboutX", 90, 0, 0, {0, -1, 0, 0}},
                    DirectionCase{"AboutY", 0, 90, 0, {1, 0, 0, 0}},
                    DirectionCase{"XThenZ", 90, 0, 90, {1, 0, 0, 0}},
                    DirectionCase{"XThenY", 90, 90, 0, {0, -1, 0, 0}}),
    CaseName<DirectionCase>);

}  // namespace
