// The wall clock of frame pacing and of the animation clock.
#pragma once

#include <cstdint>

// Milliseconds of the time of day, wrapping (see WallClockMsFrom).
std::uint32_t WallClockMs();
