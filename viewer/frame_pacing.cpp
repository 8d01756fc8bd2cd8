/*
 * Decides from wall-clock milliseconds when the main loop draws and how long it sleeps.
 * SetFrameRate fixes the period and threshold, NextLoopStep measures from lastFrameStart, and
 * FinishFrame moves lastFrameStart after each frame.
 */
#include "viewer/frame_pacing.h"

std::uint32_t WallClockMsFrom(std::int64_t secondsSinceEpoch, int milliseconds) {
  return static_cast<std::uint32_t>(secondsSinceEpoch) * 1000u +
         static_cast<std::uint32_t>(milliseconds);
}

LoopStep NextLoopStep(const FramePacing& pacing, std::uint32_t now) {
  const std::uint32_t elapsed = now - pacing.lastFrameStart;
  if (elapsed >= pacing.framePeriod) return {true, 0};
  // At 60 fps (16 and 14): 5 ms after a frame start it sleeps 9 ms; at 14 and 15 ms it sleeps 1 ms
  // at a time.
  if (elapsed < pacing.sleepThreshold) return {false, pacing.sleepThreshold - elapsed};
  return {false, 1};
}

void SetFrameRate(FramePacing& pacing, std::uint32_t framesPerSecond) {
  pacing.framePeriod = 1000 / framesPerSecond;
  pacing.sleepThreshold =
      static_cast<std::uint32_t>(pacing.framePeriod * static_cast<double>(0.9f));
}

void FinishFrame(FramePacing& pacing, std::uint32_t frameStart, std::uint32_t frameEnd) {
  const std::uint32_t duration = frameEnd - frameStart;
  pacing.lastFrameStart = frameStart;
  std::uint32_t leftover = duration;
  if (duration > pacing.framePeriod) {
    pacing.lastFrameStart = frameStart + (duration - duration % pacing.framePeriod);
    leftover = frameEnd - pacing.lastFrameStart;
  }
  if (leftover > pacing.sleepThreshold) pacing.lastFrameStart += leftover;
}

