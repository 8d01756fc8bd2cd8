// Input reports as the remote sends them, one case per report id, and the untrusted ones: short,
// long, empty and unknown reports change nothing.
#include "wiimote/input_reports.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pads the leading bytes a case lists with zeros to the full report size; a longer head would be
// cut to that size.
Bytes Report(Bytes head) {
  head.resize(kInputReportSize, 0);
  return head;
}

// A state with extended infrared on and dot 2 seen earlier at (700, 600).
WiimoteState Extended() {
  WiimoteState state;
  state.infrared.mode = kInfraredExtended;
  // Dot coordinates are normalised against 1016 × 760 with x mirrored: 1 − 700 / 1016 and 600 /
  // 760.
  state.infrared.dots[2] = {true, 700, 600, 1 - 700 / 1016.0f, 600 / 760.0f, 2};
  return state;
}

// before is the state the report is parsed into, changes and followUps the flags the outcome must
// carry, and check looks at the fields the report should have set.
struct ParseCase {
  const char* name;
  WiimoteState before;
  Bytes report;
  std::uint32_t changes;
  std::uint32_t followUps;
  std::function<void(const WiimoteState&)> check;
};

class ParseReportTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseReportTest, ParsesIntoTheState) {
  // Each case parses into its own copy, so the shared parameter stays unchanged.
  WiimoteState state = GetParam().before;
  const ReportOutcome outcome = ParseReport(GetParam().report, state);
  EXPECT_TRUE(outcome.handled);
  EXPECT_EQ(outcome.changes, GetParam().changes);
  EXPECT_EQ(outcome.followUps, GetParam().followUps);
  GetParam().check(state);
}

// Builds a visible dot with the normalisation Extended uses, so whole dots compare equal field by
// field.
IrDot Dot(int x, int y, int size) {
  return {true, x, y, 1 - static_cast<float>(x) / 1016.0f, static_cast<float>(y) / 760.0f, size};
}

// extensionConnected follows the type, so kNoExtension gives a state with no extension.
WiimoteState WithExtension(int type) {
  WiimoteState state;
  state.status.extensionConnected = type != kNoExtension;
  state.extension.type = type;
  return state;
}

WiimoteState Calibrated() {
  WiimoteState state;
  // With 0x80 as the zero and 0x9A as the one-g value, raw 0x9A reads as 1 g and raw 0xB4 as (0xB4
  // − 0x80) / (0x9A − 0x80) = 52 / 26 = 2 g.
  state.calibration = {0x80, 0x80, 0x80, 0x9A, 0x9A, 0x9A};
  state.acceleration.steadySamples = 1;  // a first steady sample has already come
  return state;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ParseReportTest,
    testing::Values(
        ParseCase{"Status", {}, Report({0x20, 0x00, 0x00, 0x10, 0, 0, 0xC9}),
                  kBatteryChanged | kLedsChanged, 0,
                  [](const WiimoteState& s) {
                    EXPECT_EQ(s.status.batteryRaw, 0xC9);
                    EXPECT_EQ(s.status.battery, 0x64);
                    // Byte 3 carries the LEDs in its high nibble, 0x10 giving 1, and the extension
                    // flag as 0x02, as the next cases use.
                    EXPECT_EQ(s.status.leds, 1);
                  }},
        ParseCase{"StatusWithANewExtension", {}, Report({0x20, 0, 0, 0x02, 0, 0, 0}),
                  0, kInitialiseExtension,
                  [](const WiimoteState& s) { EXPECT_TRUE(s.status.extensionConnected); }},
        ParseCase{"StatusWithAKnownExtension", WithExtension(kNunchuk),
                  Report({0x20, 0, 0, 0x02, 0, 0, 0}), 0, 0,
                  [](const WiimoteState& s) { EXPECT_EQ(s.extension.type, kNunchuk); }},
        ParseCase{"StatusWithoutTheExtension", WithExtension(kNunchuk),
                  Report({0x20, 0, 0, 0x00, 0, 0, 0}), kExtensionDisconnected, kRestoreReportType,
                  [](const WiimoteState& s) { EXPECT_EQ(s.extension.type, kNoExtension); }},
        ParseCase{"AccelerometerCalibration", {},
                  Report({0x21, 0, 0, 0x60, 0x00, 0x16, 1, 2, 3, 0, 5, 6, 7}), 0, 0,
                  [](const WiimoteState& s) {
                    // Of the seven data bytes the fourth is skipped: 1, 2, 3 and then 5, 6, 7.
                    EXPECT_EQ(s.calibration, (AccelerometerCalibration{1, 2, 3, 5, 6, 7}));
                  }},
        ParseCase{"MemoryReadOfAnInvalidAddress", {},
                  Report({0x21, 0, 0, 0x08, 0x00, 0x16, 1, 2, 3, 0, 5, 6, 7}), 0, 0,
                  [](const WiimoteState& s) { EXPECT_EQ(s.calibration.x0, 0); }},
        ParseCase{"MemoryReadOfWriteOnlyRegisters", {},
                  Report({0x21, 0, 0, 0x07, 0x00, 0x16, 1, 2, 3, 0, 5, 6, 7}), 0, 0,
                  [](const WiimoteState& s) { EXPECT_EQ(s.calibration.x0, 0); }},
        ParseCase{"NunchukId", {}, Report({0x21, 0, 0, 0x10, 0x00, 0xFE, 0xFE, 0xFE}), 0,
                  kReadExtensionCalibration,
                  [](const WiimoteState& s) { EXPECT_EQ(s.extension.type, kNunchuk); }},
        ParseCase{"ClassicControllerId", {}, Report({0x21, 0, 0, 0x10, 0x00, 0xFE, 0xFD, 0xFD}),
                  0, kReadExtensionCalibration,
                  [](const WiimoteState& s) { EXPECT_EQ(s.extension.type, kClassicController); }},
        ParseCase{"PartiallyInsertedExtension", WithExtension(kNunchuk),
                  Report({0x21, 0, 0, 0x10, 0x00, 0xFE, 0xFF, 0xFF}), kExtensionPartiallyInserted,
                  kRequestStatus,
                  [](const WiimoteState& s) {
                    // A partly inserted extension also clears extensionConnected, and the parse
                    // asks for a fresh status.
                    EXPECT_EQ(s.extension.type, kPartiallyInserted);
                    EXPECT_FALSE(s.status.extensionConnected);
                  }},
        ParseCase{"NunchukCalibration", WithExtension(kNunchuk),
                  Report({0x21, 0, 0, 0xF0, 0x00, 0x20, 0x17, 0x00}), kNunchukConnected,
                  kRestoreReportType,
                  [](const WiimoteState& s) {
                    EXPECT_EQ(s.extension.calibration[0], 0x17);  // (0x17 ^ 0x17) + 0x17
                    // 0x00 unscrambles to (0x00 ^ 0x17) + 0x17 = 0x2E.
                    EXPECT_EQ(s.extension.calibration[1], 0x2E);
                  }},
        ParseCase{"Buttons", {}, Report({0x30, 0x1F, 0x9F}), kButtonsChanged, 0,
                  [](const WiimoteState& s) { EXPECT_EQ(s.buttons, 0x9F1F); }},
        ParseCase{"SteadyAccelerationOfOneG", Calibrated(),
                  Report({0x31, 0, 0, 0x80, 0x80, 0x9A}),
                  kAccelerationChanged | kOrientationChanged, 0,
                  [](const WiimoteState& s) {
                    // 0x80 on x and y and 0x9A on z give exactly (0, 0, 1) g, which lies flat:
                    // pitch and roll 0, and the orientation is fresh.
                    EXPECT_EQ(s.acceleration.z, 1.0f);
                    EXPECT_EQ(s.acceleration.pitch, 0.0f);
                    EXPECT_EQ(s.acceleration.roll, 0.0f);
                    EXPECT_EQ(s.acceleration.orientationUpdateAge, 0);
                  }},
        ParseCase{"AccelerationOfTwoG", Calibrated(), Report({0x31, 0, 0, 0x80, 0x80, 0xB4}),
                  kAccelerationChanged, 0,
                  [](const WiimoteState& s) {
                    // Two g is not steady, so the orientation ages by one and the run of steady
                    // samples starts again from zero, with no kOrientationChanged.
                    EXPECT_EQ(s.acceleration.z, 2.0f);
                    EXPECT_EQ(s.acceleration.orientationUpdateAge, 1);
                    EXPECT_EQ(s.acceleration.steadySamples, 0);
                  }},
        ParseCase{"ExtendedInfrared", Extended(),
                  Report({0x33, 0, 0, 0, 0, 0, 0x10, 0x20, 0x35, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0x00, 0x00, 0x00}),
                  kInfraredChanged, 0,
                  [](const WiimoteState& s) {
                    // From 0x10 0x20 0x35: x = 0x10 plus bits 4–5 of 0x35 (3) times 256 = 784, y =
                    // 0x20 plus bits 6–7 (0) times 256 = 32, size = low nibble 5.
                    EXPECT_EQ(s.infrared.dots[0], Dot(784, 32, 5));
                    // Three bytes of 0xFF mark a dot as unseen.
                    EXPECT_FALSE(s.infrared.dots[1].visible);
                    // Out of view, the dot keeps where it was last seen.
                    EXPECT_FALSE(s.infrared.dots[2].visible);
                    EXPECT_EQ(s.infrared.dots[2].rawX, 700);
                    // Three zero bytes are a seen dot at the origin with size 0, not an empty
                    // slot.
                    EXPECT_EQ(s.infrared.dots[3], Dot(0, 0, 0));
                  }},
        ParseCase{"ExtendedInfraredFarCorner", Extended(),
                  Report({0x33, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                  kInfraredChanged, 0,
                  [](const WiimoteState& s) { EXPECT_EQ(s.infrared.dots[0], Dot(1023, 1023, 0)); }},
        ParseCase{"BasicInfraredInFullReport",
                  [] {
                    WiimoteState state;
                    state.infrared.mode = kInfraredBasic;
                    return state;
                  }(),
                  Report({0x37, 0, 0, 0, 0, 0, 0x10, 0x20, 0xB6, 0x30, 0x40, 0xFF, 0xFF, 0x00,
                          0xFF, 0xFF}),
                  kInfraredChanged, 0,
                  [](const WiimoteState& s) {
                    // c = 0xB6: first dot's high bits (0x30, 0xC0), second's (0x03, 0x0C).
                    EXPECT_EQ(s.infrared.dots[0].rawX, 0x310);
                    // Bits 6–7 of 0xB6 are 2, so y = 0x20 + 0x200 = 0x220, and bits 4–5 are 3,
                    // giving the x of 0x310 above.
                    EXPECT_EQ(s.infrared.dots[0].rawY, 0x220);
                    // Bits 0–1 of 0xB6 are 2, giving x = 0x30 + 0x200; bits 2–3 are 1, giving y =
                    // 0x40 + 0x100.
                    EXPECT_EQ(s.infrared.dots[1].rawX, 0x230);
                    EXPECT_EQ(s.infrared.dots[1].rawY, 0x140);
                    EXPECT_EQ(s.infrared.dots[0].size, 0);  // basic mode has no sizes
                    // The second block, 0xFF 0xFF 0x00 0xFF 0xFF, leaves dots 2 and 3 unseen.
                    EXPECT_FALSE(s.infrared.dots[2].visible);
                    EXPECT_FALSE(s.infrared.dots[3].visible);
                  }},
        ParseCase{"InfraredWhileTheCameraIsOff", {},
                  Report({0x33, 0, 0, 0, 0, 0, 0x10, 0x20, 0x35}), 0, 0,
                  [](const WiimoteState& s) { EXPECT_FALSE(s.infrared.dots[0].visible); }},
        ParseCase{"NunchukData", WithExtension(kNunchuk),
                  // Scrambled bytes: 0x17 0x17 unscramble to 0x17 ^ 0x17 + 0x17 = 0x17.
                  Report({0x35, 0, 0, 0, 0, 0, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17}),
                  kNunchukStickChanged | kNunchukAccelerationChanged, 0,
                  [](const WiimoteState& s) {
                    // Six scrambled 0x17 bytes unscramble to 0x17 each, filling the stick and the
                    // first acceleration byte alike.
                    EXPECT_EQ(s.extension.nunchukStick.rawX, 0x17);
                    EXPECT_EQ(s.extension.nunchukAcceleration[0], 0x17);
                    EXPECT_FALSE(s.extension.nunchukZ);  // bit 0 of 0x17 is set: not pressed
                    EXPECT_FALSE(s.extension.nunchukC);
                  }}),
    CaseName<ParseCase>);

// Each report here is rejected before any field is written.
struct IgnoredCase {
  const char* name;
  Bytes report;
};

class IgnoredReportTest : public testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredReportTest, ChangesNothingAndSaysSo) {
  // Starting from a state with data in it shows that a rejected report leaves every field as it
  // was.
  WiimoteState state = Extended();
  const ReportOutcome outcome = ParseReport(GetParam().report, state);
  EXPECT_FALSE(outcome.handled);
  EXPECT_EQ(outcome.changes, 0u);
  EXPECT_EQ(outcome.followUps, 0u);
  EXPECT_EQ(state, Extended());
  // Each rejection writes exactly one log line with the driver prefix.
  ASSERT_EQ(outcome.logLines.size(), 1u);
  EXPECT_TRUE(outcome.logLines[0].starts_with("WiimoteDriver : "));
}

INSTANTIATE_TEST_SUITE_P(
    Untrusted, IgnoredReportTest,
    testing::Values(IgnoredCase{"Empty", {}}, IgnoredCase{"UnknownId", Report({0x3D})},
                    IgnoredCase{"ShortButtons", {0x30, 0x01}},
                    IgnoredCase{"ShortStatus", {0x20, 0, 0, 0x02, 0, 0}},
                    IgnoredCase{"ShortInfrared", {0x33, 0, 0, 0, 0, 0, 0x10, 0x20, 0x35}},
                    IgnoredCase{"ShortMemoryData", {0x21, 0, 0, 0x10, 0x00, 0xFE, 0xFE, 0xFE}},
                    IgnoredCase{"Long", Bytes(kInputReportSize + 1, 0x30)}),
    CaseName<IgnoredCase>);

// The same flat sample twice: the first only starts the run of steady samples, and the second
// reports an orientation.
TEST(ParseReport, ASecondSteadySampleInARowIsNeededForAnOrientation) {
  WiimoteState state = Calibrated();
  state.acceleration.steadySamples = 0;
  const Bytes flat = Report({0x31, 0, 0, 0x80, 0x80, 0x9A});
  EXPECT_EQ(ParseReport(flat, state).changes & kOrientationChanged, 0u);
  EXPECT_EQ(ParseReport(flat, state).changes & kOrientationChanged, kOrientationChanged);
}

TEST(ParseReport, UpsideDownTurnsPitchAndRollOver) {
  WiimoteState state = Calibrated();
  // Against the calibration 0x8D − 0x80 = 13 and 13 / 26 = 0.5 g, 0x73 gives −13 / 26 = −0.5 g,
  // and 0x6D gives −19 / 26 ≈ −0.73 g.
  const Bytes tilted = Report({0x31, 0, 0, 0x8D, 0x73, 0x6D});  // (0.5, −0.5, −0.73) g
  ParseReport(tilted, state);
  const Acceleration& a = state.acceleration;
  // Calibrated already holds one steady sample, so this one updates the orientation right away.
  ASSERT_EQ(a.orientationUpdateAge, 0);
  EXPECT_GT(a.pitch, 90.0f);   // y < 0, z < 0: 180 − pitch
  EXPECT_GT(a.roll, 90.0f);    // x > 0, z < 0: 180 − roll
}

}  // namespace
