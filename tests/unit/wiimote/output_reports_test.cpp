// The bytes of every output report, with and without the rumble bit.
#include "wiimote/output_reports.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

// One expected encoding: the report a builder returned and the leading bytes it must start with;
// name becomes the test's case name.
struct OutputCase {
  const char* name;
  OutputReport report;
  std::vector<std::uint8_t> bytes;  // the rest of the 22 are zero
};

class OutputReportTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputReportTest, HasTheseBytesThenZeros) {
  OutputReport expected{};
  // The expected report starts all zeros and takes the listed bytes at its front, so bytes must be
  // no longer than an OutputReport.
  std::copy(GetParam().bytes.begin(), GetParam().bytes.end(), expected.begin());
  // Comparing whole reports also fails a case whose trailing bytes are not zero.
  EXPECT_EQ(GetParam().report, expected);
}

// Nine data bytes; in WriteRegisters their count appears as the size byte 0x09 just before them.
constexpr std::array<std::uint8_t, 9> kNine{0, 0, 0, 0, 0, 0, 0x90, 0, 0xC0};
// Twenty bytes, more than one write carries: the report keeps the first sixteen and its size byte
// reads 16.
constexpr std::array<std::uint8_t, 20> kTwenty{1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                               11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// In every case the rumble flag sets bit 0 of byte 1: LedsReport(0xF, true) gives 0xF1, and
// ReadMemoryReport(0x04A400FE, 0x0102, true) turns the address's top byte 0x04 into 0x05, followed
// by the rest of the address and the size 0x01 0x02, both big-endian. LedsReport(0x13) keeps 0x3
// and shifts it up to 0x30.
INSTANTIATE_TEST_SUITE_P(
    Reports, OutputReportTest,
    testing::Values(
        OutputCase{"Leds", LedsReport(0x1, false), {0x11, 0x10}},
        OutputCase{"LedsLowFourBitsOnly", LedsReport(0x13, false), {0x11, 0x30}},
        OutputCase{"LedsWithRumble", LedsReport(0xF, true), {0x11, 0xF1}},
        OutputCase{"ReportMode", ReportModeReport(0x33, false), {0x12, 0x00, 0x33}},
        OutputCase{"ReportModeWithRumble", ReportModeReport(0x30, true), {0x12, 0x01, 0x30}},
        OutputCase{"InfraredClockOn", InfraredClockReport(true, false), {0x13, 0x04}},
        OutputCase{"InfraredClockOff", InfraredClockReport(false, true), {0x13, 0x01}},
        OutputCase{"SpeakerOff", SpeakerOffReport(false), {0x14, 0x00}},
        OutputCase{"StatusRequest", StatusRequestReport(true), {0x15, 0x01}},
        OutputCase{"WriteRegisters", WriteMemoryReport(0x04B00000, kNine, false),
                   {0x16, 0x04, 0xB0, 0x00, 0x00, 0x09, 0, 0, 0, 0, 0, 0, 0x90, 0, 0xC0}},
        OutputCase{"WriteAtMostSixteenBytes", WriteMemoryReport(0x0010, kTwenty, true),
                   {0x16, 0x01, 0x00, 0x00, 0x10, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                    14, 15, 16}},
        OutputCase{"ReadMemory", ReadMemoryReport(0x0016, 7, false),
                   {0x17, 0x00, 0x00, 0x00, 0x16, 0x00, 0x07}},
        OutputCase{"ReadRegistersWithRumble", ReadMemoryReport(0x04A400FE, 0x0102, true),
                   {0x17, 0x05, 0xA4, 0x00, 0xFE, 0x01, 0x02}},
        OutputCase{"SpeakerMute", SpeakerMuteReport(false), {0x19, 0x04}},
        OutputCase{"InfraredCameraOn", InfraredCameraReport(true, false), {0x1A, 0x04}},
        OutputCase{"InfraredCameraOff", InfraredCameraReport(false, false), {0x1A, 0x00}}),
    CaseName<OutputCase>);

}  // namespace
