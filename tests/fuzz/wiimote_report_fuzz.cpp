// Feeds arbitrary bytes, cut into reports of 0 to 23 bytes, to the input-report parser over one
// state, as a remote's stream would arrive, and checks what a parsed state promises: dots within
// the camera's range, sizes within four bits, and only known follow-ups.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wiimote/input_reports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::span<const std::uint8_t> stream(bytes, size);
  WiimoteState state;
  state.infrared.mode = kInfraredExtended;
  while (!stream.empty()) {
    // The first byte of each piece gives its length, so that short and long reports occur.
    const std::size_t length = std::min<std::size_t>(stream[0] % 24, stream.size() - 1);
    const std::span<const std::uint8_t> report = stream.subspan(1, length);
    stream = stream.subspan(1 + length);
    const ReportOutcome outcome = ParseReport(report, state);
    if (outcome.followUps & ~0xFu) __builtin_trap();
    if (!outcome.handled && outcome.changes != 0) __builtin_trap();
    for (const IrDot& dot : state.infrared.dots) {
      if (dot.rawX < 0 || dot.rawX > 1023 || dot.rawY < 0 || dot.rawY > 1023 || dot.size < 0 ||
          dot.size > 15) {
        __builtin_trap();
      }
    }
    // Reports switch the camera mode now and then, as the driver does.
    if (!report.empty() && report[0] == 0x12 && report.size() > 1) {
      state.infrared.mode = report[1] % 2 ? kInfraredBasic : kInfraredExtended;
    }
  }
  return 0;
}
