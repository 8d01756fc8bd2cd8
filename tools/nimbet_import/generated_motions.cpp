// The generated motions put into the character: a humanoid's or any other model's choreography,
// each action's record in the table, its words, and the settings that start random actions and
// idle talk as often as the default character does.
#include "tools/nimbet_import/generated_motions.h"

#include <algorithm>

#include "tools/nimbet_import/generated_actions.h"

namespace {

// Ids below 98 are random actions: 98 and 99 are the new-mail notice and the greeting.
constexpr std::int32_t kLastRandomId = 97;
constexpr std::int32_t kNewMailId = 98;
constexpr std::int32_t kGreetingId = 99;
constexpr std::int32_t kFirstOtherId = 100;
// Every action starts with the camera the character stands in.
constexpr char kCamera[] = "persp";

}  // namespace

bool IsRandomAction(Moment moment) {
  switch (moment) {
    case Moment::Nod:
    case Moment::LookAround:
    case Moment::Stretch:
    case Moment::Bow:
    case Moment::HappyTilt:
    case Moment::Wave:
    case Moment::Hum:
    case Moment::TurnLeft:
    case Moment::TurnRight:
    case Moment::Spin:
    case Moment::Bob:
      return true;
    default:
      return false;
  }
}

ActionList::ActionList(const Rig& rig, MotionTimeline& timeline, std::int32_t firstRandomId)
    : rig_(rig), timeline_(timeline), nextRandomId_(std::max(firstRandomId, 1)),
      nextOtherId_(kFirstOtherId) {}

void ActionList::Add(Moment moment, std::string name, std::int32_t length,
                     const Choreography& keys, std::string pickMesh) {
  std::int32_t id = nextOtherId_;
  if (moment == Moment::Idle) {
    id = 0;
  } else if (moment == Moment::NewMail) {
    id = kNewMailId;
  } else if (moment == Moment::Greeting) {
    id = kGreetingId;
  } else if (IsRandomAction(moment)) {
    if (nextRandomId_ > kLastRandomId) return;
    id = nextRandomId_++;
  } else {
    if (static_cast<std::size_t>(nextOtherId_) >= kActionCount) return;
    ++nextOtherId_;
  }
  const FrameRange frames = timeline_.Reserve(length);
  ActionKeys actionKeys(rig_, timeline_.tracks(), frames);
  keys(actionKeys);
  actionKeys.Finish();
  actions_.push_back({id, std::move(name), frames, moment, std::move(pickMesh)});
}

std::int32_t AddGeneratedMotions(const Rig& rig, const ImportOptions& options,
                                 std::int32_t firstRandomId, MotionTimeline& timeline,
                                 CodePageConverter& codePages, CharacterPackage& character) {
  const std::vector<GeneratedAction> actions =
      rig.humanoid ? KeyHumanoidMotions(rig, firstRandomId, timeline)
                   : KeyGentleMotions(rig, firstRandomId, timeline);
  // The model's clips, ids 1 to firstRandomId - 1, are random actions too.
  std::int32_t lastRandomId = std::clamp(firstRandomId - 1, 0, kLastRandomId);
  for (const GeneratedAction& action : actions) {
    ActionRecord& record = character.actions[static_cast<std::size_t>(action.id)];
    record.id = action.id;
    record.name = action.name;
    record.camera = kCamera;
    record.firstFrame = action.frames.first;
    record.lastFrame = action.frames.last;
    if (IsRandomAction(action.moment)) lastRandomId = std::max(lastRandomId, action.id);
  }
  AddWords(actions, options, codePages, character);
  // As lively as the default character: a random action every five to seven action ends
  // (about every 20 to 30 seconds of idling), and a word every 40 to 90 seconds.
  character.scene.randomAction = RandomActionSetting{lastRandomId, 3, 2};
  character.scene.randomMessage = RandomMessageSetting{40, 90};
  return static_cast<std::int32_t>(actions.size());
}
