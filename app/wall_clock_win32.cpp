/*
 * Passes the system time's seconds and milliseconds to WallClockMsFrom.
 */
#include "app/wall_clock_win32.h"

#include <sys/timeb.h>

#include "app/frame_pacing.h"

std::uint32_t WallClockMs() {
  __timeb64 now{};
  _ftime64(&now);
  return WallClockMsFrom(now.time, now.millitm);
}
