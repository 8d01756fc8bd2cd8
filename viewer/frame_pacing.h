// Frame pacing of the main loop: when to draw the next frame and how long to sleep until then.
// Pure arithmetic on the wall clock's wrapping 32-bit milliseconds, so the loop's timing decisions
// can be tested without a window or a real clock.
#pragma once

#include <cstdint>

// Milliseconds of the time of day: seconds since 1970 × 1000 + milliseconds, in unsigned 32-bit
// arithmetic. It wraps about every 49.7 days and follows changes of the system clock; the pacing
// below only ever subtracts two readings, which stays correct across the wrap.
std::uint32_t WallClockMsFrom(std::int64_t secondsSinceEpoch, int milliseconds);

struct FramePacing {
  std::uint32_t lastFrameStart = 0;  // start of the last frame, moved on by FinishFrame
  std::uint32_t framePeriod = 16;    // minimum milliseconds between two frame starts
  std::uint32_t sleepThreshold = 14; // below this elapsed time the loop sleeps for the rest of it
};

// What the loop does when no window message is pending: draw now, or sleep this many ms first.
struct LoopStep {
  bool drawNow = false;
  std::uint32_t sleepMs = 0;
};

LoopStep NextLoopStep(const FramePacing& pacing, std::uint32_t now);

// The frame rates the popup menu offers, in the order of its items.
inline constexpr std::uint32_t kFrameRates[] = {10, 15, 20, 25, 30, 60};

// The period of a frame rate, and a sleep threshold at nine tenths of it (as a float widened to
// double, which leaves it a little below): 60 fps gives 16 and 14.
void SetFrameRate(FramePacing& pacing, std::uint32_t framesPerSecond);

// Moves lastFrameStart on after a frame drawn from frameStart to frameEnd, so that a frame that
// overran whole periods causes no burst of catch-up frames.
void FinishFrame(FramePacing& pacing, std::uint32_t frameStart, std::uint32_t frameEnd);

