// The last step of an import: the rig's records moved into the character's model, the timeline's
// tracks baked into the joints' channel curves and the meshes' blend weights, the camera and the
// lights the default character stands in, and the scene's settings (window size, frame range,
// random actions and talk) so that the folder writer can write it.
#pragma once

#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/motion_timeline.h"

// A character without an action 0 (no motions were made) gets a still idle at the rest pose, and
// the model's clips as its random actions.
void AssembleCharacter(Rig rig, MotionTimeline& timeline, CharacterPackage& character);
