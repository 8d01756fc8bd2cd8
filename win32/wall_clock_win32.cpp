#include "win32/wall_clock_win32.h"

#include <windows.h>

#include "viewer/frame_pacing.h"

namespace {

// FILETIME counts 100-nanosecond ticks since 1601; the wall clock counts from 1970.
constexpr std::int64_t kTicksPerMs = 10'000;
constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;

}  // namespace

// The system time as _ftime64 reads it, without the time-zone lookup _ftime64 makes on every
// call as well (under Wine a look at the zone file, several times a frame).
std::uint32_t WallClockMs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                now.dwLowDateTime);
  const std::int64_t ms = (ticks - kTicksFrom1601To1970) / kTicksPerMs;
  return WallClockMsFrom(ms / 1000, static_cast<int>(ms % 1000));
}
