// The pieces of the generated motions, private to their files: the actions each choreography
// makes (what kind of moment each is, so that the words fit it), the list that hands out their
// ids and frames, the two choreographies, and the words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/motion_keys.h"
#include "tools/nimbet_import/motion_timeline.h"

class CodePageConverter;

enum class Moment {
  // Every model: the idle, the greeting (99), the new-mail notice (98) and talking.
  Idle, Greeting, NewMail, Talk,
  // A humanoid's random actions and reactions to a click on a part of its body.
  Nod, LookAround, Stretch, Bow, HappyTilt, Wave, Hum,
  HeadPat, Tickle, WaveBack, Step,
  // Any other model's random actions and its reaction to a click.
  TurnLeft, TurnRight, Spin, Bob, Jump,
};

struct GeneratedAction {
  std::int32_t id = -1;
  std::string name;
  FrameRange frames;
  Moment moment = Moment::Idle;
  std::string pickMesh;  // the pick mesh whose click starts it; empty for none
};

using Choreography = std::function<void(ActionKeys&)>;

// Actions in the order a choreography adds them, each on the timeline's next frames: idle 0,
// new mail 98, greeting 99, random actions from the first free random id up to 97, reactions
// and talking from 100 on.
class ActionList {
 public:
  ActionList(const Rig& rig, MotionTimeline& timeline, std::int32_t firstRandomId);

  // Keys an action of `length` frames; a random action is left out once the ids below 98 are
  // all taken.
  void Add(Moment moment, std::string name, std::int32_t length, const Choreography& keys,
           std::string pickMesh = {});

  std::vector<GeneratedAction> Take() { return std::move(actions_); }

 private:
  const Rig& rig_;
  MotionTimeline& timeline_;
  std::int32_t nextRandomId_;
  std::int32_t nextOtherId_;
  std::vector<GeneratedAction> actions_;
};

bool IsRandomAction(Moment moment);

std::vector<GeneratedAction> KeyHumanoidMotions(const Rig& rig, std::int32_t firstRandomId,
                                                MotionTimeline& timeline);
std::vector<GeneratedAction> KeyGentleMotions(const Rig& rig, std::int32_t firstRandomId,
                                              MotionTimeline& timeline);

// The actions' messages, the start-up message and the behaviour script, in options.language.
void AddWords(const std::vector<GeneratedAction>& actions, const ImportOptions& options,
              CodePageConverter& codePages, CharacterPackage& character);
