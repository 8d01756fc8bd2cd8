// Motions that make an imported character feel alive when its model brings none: for a humanoid
// an idle with breathing and blinking, the greeting (action 99), the new-mail notice (98), random
// actions, reactions to clicks on its pick regions, and talking with the mouth ("aa") moving while
// the balloon shows a line; for any other model a gentle idle and turns. With them come the words:
// the actions' balloon messages, the start-up message and the behaviour script, in the chosen
// language.
#pragma once

#include <cstdint>

#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/motion_timeline.h"

class CodePageConverter;

// Adds the actions to character.actions: idle 0, random actions from `firstRandomId` on (the
// model's clip actions hold the ids 1 to firstRandomId - 1 and are random actions too), new mail
// 98, greeting 99, and the reactions and talking from 100 on. Fills the messages, the start-up
// message, the script and character.scene.randomAction. Returns the number of actions it made.
// Messages are held in Shift-JIS, as the program reads them, converted with `codePages`; a name
// that has no Shift-JIS form is left out of the words.
std::int32_t AddGeneratedMotions(const Rig& rig, const ImportOptions& options,
                                 std::int32_t firstRandomId, MotionTimeline& timeline,
                                 CodePageConverter& codePages, CharacterPackage& character);
