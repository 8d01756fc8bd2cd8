// Parsing of the remote's input reports (ids 0x20–0x37) into a WiimoteState. A pure function over
// untrusted bytes: it reads only what the report holds, and leaves what must be sent back to the
// remote (memory reads, status requests, the report mode) to its caller as follow-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wiimote/wiimote_state.h"

// Every input report of the remote has this many bytes, the report id first.
inline constexpr std::size_t kInputReportSize = 22;

// What the caller must send to the remote after a report, in this order of the bits.
enum ReportFollowUp : std::uint32_t {
  kInitialiseExtension = 0x1,        // write 0x00 to 0x04A40040, read 2 bytes at 0x04A400FE
  kReadExtensionCalibration = 0x2,   // read 16 bytes at 0x04A40020
  kRequestStatus = 0x4,
  kRestoreReportType = 0x8,          // send the current report mode again
};

struct ReportOutcome {
  bool handled = false;        // a report id this parser knows, long enough for its content
  bool statusArrived = false;  // a status report: the remote answers
  std::uint32_t changes = 0;   // WiimoteChange bits
  std::uint32_t followUps = 0; // ReportFollowUp bits
  std::vector<std::string> logLines;  // each a whole line with the driver's prefix
};

// Parses one report into `state`. Unknown ids, and reports shorter than their content or longer
// than kInputReportSize, change nothing and are named in a log line.
ReportOutcome ParseReport(std::span<const std::uint8_t> report, WiimoteState& state);
