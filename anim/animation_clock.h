// The animation clock: turns the wall clock's milliseconds into the running action's frame time at
// a fixed 30 frames per second, with time spent paused left out. A plain value the sequencer owns;
// the wall clock is always passed in, never read here.
#pragma once

#include <cstdint>

// 1000 / 30 as the double nearest to it; written out so the frame arithmetic is the same in
// every build.
inline constexpr double kMillisecondsPerFrame = 33.333333333333336;

// Times are the wall clock's milliseconds, which wrap every 49.7 days: they are kept unsigned so
// that differences across the wrap come out right by modular arithmetic.
struct AnimationClock {
  std::int32_t startFrame = 0;   // first frame of the running action
  std::int32_t endFrame = 0;     // last frame of the running action
  double frameTime = 1.0;        // current frame, fractional; frame 1 after loading
  std::uint32_t startTime = 0;   // when the action started
  std::uint32_t elapsed = 0;     // running time since startTime, paused time excluded
  bool paused = false;
  std::uint32_t pauseStart = 0;  // when the clock was last held
  std::uint32_t pausedTotal = 0; // time held since startTime
};

// The integer frame every curve is read at: frame time + 0.5, truncated toward zero. A frame time
// beyond the int range (or NaN) gives the nearest end of that range (0 for NaN) instead of
// undefined behaviour, since frame numbers come from scene files.
std::int32_t FrameOf(double frameTime);

// Updates elapsed and frameTime for the wall-clock time now; while paused, time stands at the
// pause. The frame is held within startFrame..endFrame.
void AdvanceClock(AnimationClock& clock, std::uint32_t now);

// Starts the running action's time at now, with no paused time counted yet. A clock restarted
// while held stays held, at elapsed 0.
void RestartClock(AnimationClock& clock, std::uint32_t now);

// Moves the frame by whole frames from the one shown (the paused user's "," and "."), held
// within startFrame..endFrame like an advance.
void StepFrame(AnimationClock& clock, std::int32_t frames);

// Hold and release. Releasing adds the held span to pausedTotal, so the animation goes on from
// the frame it was held at. A second pause, or a release of a running clock, changes nothing.
// Stopping and restarting the action's sound is the caller's part.
void PauseClock(AnimationClock& clock, std::uint32_t now);
void ResumeClock(AnimationClock& clock, std::uint32_t now);
