/*
 * Starts action frame ranges on the animation clock and chooses the range a character loops:
 * StartFirstAction runs at start-up, and ReplayRunningAction runs whenever the range ends. Both
 * prefer action 0. Without it, they rerun the range already on the clock, so that range must be
 * set first.
 */
#include "anim/action_loop.h"

namespace {

constexpr std::size_t kDefaultAction = 0;
constexpr std::size_t kStartupAction = 99;

void StartRange(AnimationClock& clock, std::int32_t first, std::int32_t last,
                std::uint32_t now) {
  clock.startFrame = first;
  clock.endFrame = last;
  clock.frameTime = first;
  RestartClock(clock, now);
}

}  // namespace

bool IsDefined(const ActionRecord& action) { return action.lastFrame > 0; }

void StartAction(AnimationClock& clock, const ActionRecord& action, std::uint32_t now) {
  StartRange(clock, action.firstFrame, action.lastFrame, now);
}

void StartFirstAction(AnimationClock& clock, const ActionTable& actions, std::uint32_t now) {
  // Action 99 counts only when action 0 is defined.
  if (!IsDefined(actions[kDefaultAction])) {
    RestartClock(clock, now);
    return;
  }
  const ActionRecord& first =
      IsDefined(actions[kStartupAction]) ? actions[kStartupAction] : actions[kDefaultAction];
  StartAction(clock, first, now);
}

void ReplayRunningAction(AnimationClock& clock, const ActionTable& actions, std::uint32_t now) {
  if (IsDefined(actions[kDefaultAction])) {
    StartAction(clock, actions[kDefaultAction], now);
  } else {
    StartRange(clock, clock.startFrame, clock.endFrame, now);
  }
}
