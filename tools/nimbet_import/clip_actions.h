// The model's own animation clips as actions: each clip resampled at 30 frames a second into the
// timeline, its rotations turned into the scene's angles without flips between frames (each key
// takes the equivalent angles nearest the previous frame's), its morph weights into the morph
// tracks. One action per clip, named after it (made unique and storable).
#pragma once

#include <cstdint>

#include "scene/action_table.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/motion_timeline.h"

// Writes the actions into `actions` from id `firstId` on, in the clips' order; returns how many.
// Clips that move nothing the character has are dropped, with a line in the report.
std::int32_t AddClipActions(const SourceModel& source, const Rig& rig, MotionTimeline& timeline,
                            ActionTable& actions, std::int32_t firstId, ImportReport& report);
