// Starting an action's frame range on the animation clock, and the stand-in for the action
// sequencer's decisions until it exists: the character plays one range over and over, action 0's
// when the scene defines it (the action the sequencer falls back to), otherwise the scene's
// "time:" range. The sequencer replaces StartFirstAction and ReplayRunningAction.
#pragma once

#include <cstdint>

#include "anim/animation_clock.h"
#include "scene/action_table.h"

// An action is defined when its last frame is above 0.
bool IsDefined(const ActionRecord& action);

// The clock runs the action's range from its first frame, starting now.
void StartAction(AnimationClock& clock, const ActionRecord& action, std::uint32_t now);

// At start-up: action 99 when both it and action 0 are defined, action 0 when only it is,
// otherwise the clock's range (the scene's) from now.
void StartFirstAction(AnimationClock& clock, const ActionTable& actions, std::uint32_t now);

// When the running range has reached its last frame: action 0 when it is defined, otherwise the
// clock's range again from its first frame.
void ReplayRunningAction(AnimationClock& clock, const ActionTable& actions, std::uint32_t now);
