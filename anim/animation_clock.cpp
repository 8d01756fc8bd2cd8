#include "anim/animation_clock.h"

#include <cmath>
#include <limits>

std::int32_t FrameOf(double frameTime) {
  const double rounded = frameTime + 0.5;
  if (std::isnan(rounded)) return 0;
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (rounded <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (rounded >= kHighest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

namespace {

// The end is tested first, so a range whose end lies before its start (a scene file can say so)
// settles on the end frame rather than flipping between the two.
void HoldWithinRange(AnimationClock& clock) {
  const std::int32_t frame = FrameOf(clock.frameTime);
  if (frame > clock.endFrame) {
    clock.frameTime = clock.endFrame;
  } else if (frame < clock.startFrame) {
    clock.frameTime = clock.startFrame;
  }
}

}  // namespace

void AdvanceClock(AnimationClock& clock, std::uint32_t now) {
  const std::uint32_t time = clock.paused ? clock.pauseStart : now;
  clock.elapsed = time - clock.pausedTotal - clock.startTime;
  clock.frameTime = clock.elapsed / kMillisecondsPerFrame + clock.startFrame;
  HoldWithinRange(clock);
}

void StepFrame(AnimationClock& clock, std::int32_t frames) {
  // Taken wide: a frame at the end of the int range steps without overflowing.
  clock.frameTime = static_cast<double>(std::int64_t{FrameOf(clock.frameTime)} + frames);
  HoldWithinRange(clock);
}

void RestartClock(AnimationClock& clock, std::uint32_t now) {
  clock.startTime = now;
  // Held time from an earlier action would otherwise be taken off the new one and wrap its
  // elapsed time round to about 49 days, which ends the action at once.
  clock.pausedTotal = 0;
  if (clock.paused) clock.pauseStart = now;
}

void PauseClock(AnimationClock& clock, std::uint32_t now) {
  if (clock.paused) return;
  clock.paused = true;
  clock.pauseStart = now;
}

void ResumeClock(AnimationClock& clock, std::uint32_t now) {
  if (!clock.paused) return;
  clock.paused = false;
  clock.pausedTotal += now - clock.pauseStart;
}
