#include "tools/nimbet_import/character_assembly.h"

#include <memory>
#include <utility>
#include <vector>

#include "maths/curve.h"
#include "tools/make_character/camera_and_lights.h"
#include "tools/nimbet_import/rig_motion.h"

namespace {

// The idle of a character without generated motions: a second of standing still at rest.
constexpr std::int32_t kStillIdleFrames = 30;
// The clip actions' last possible id: 98 and 99 are the new-mail notice and the greeting.
constexpr std::int32_t kLastRandomId = 97;

void AddStillIdle(MotionTimeline& timeline, ActionTable& actions) {
  const FrameRange frames = timeline.Reserve(kStillIdleFrames);
  ActionRecord& idle = actions[0];
  idle.id = 0;
  idle.name = "idle";
  idle.camera = "persp";
  idle.firstFrame = frames.first;
  idle.lastFrame = frames.last;
}

// The random actions the clips give when they are all there is: ids 1 on, without a gap.
std::int32_t ClipActionCount(const ActionTable& actions) {
  std::int32_t count = 0;
  while (count < kLastRandomId && actions[static_cast<std::size_t>(count + 1)].id == count + 1)
    ++count;
  return count;
}

// Every keyed track rests at frame 0, where the program binds the skin, and at the ends of each
// action where it has no key of its own there: the actions that do not move a track hold it at
// rest, while a clip, which keys what it moves at every frame, keeps its own first and last pose.
void RestAtActionEnds(const ActionTable& actions, KeyedTracks& tracks) {
  std::vector<FrameRange> ranges{{0, 0}};
  for (const ActionRecord& action : actions) {
    if (action.id != -1) ranges.push_back({action.firstFrame, action.lastFrame});
  }
  tracks.RestAtActionEnds(ranges);
}

bool HasScale(const RigJoint& joint, const KeyedTracks& tracks) {
  if (joint.restScale != Vec3{1, 1, 1}) return true;
  for (const JointChannel channel :
       {JointChannel::ScaleX, JointChannel::ScaleY, JointChannel::ScaleZ}) {
    if (tracks.HasKeys(JointTrackName(joint, channel))) return true;
  }
  return false;
}

// The joints carry their rest rotation in their rotate curves, not in a joint orientation, so
// that every motion keys the same angles the rest pose is given in.
std::unique_ptr<JOINT> JointRecord(const RigJoint& joint, const KeyedTracks& tracks) {
  const auto curve = [&](JointChannel channel) {
    return tracks.Curve(JointTrackName(joint, channel));
  };
  auto record = std::make_unique<JOINT>();
  record->name = joint.name;
  record->parent = joint.parent;
  record->translation = {joint.restTranslation.x, joint.restTranslation.y, joint.restTranslation.z,
                         1.0};
  record->rotationLimits = joint.limits;
  record->translateX = curve(JointChannel::TranslateX);
  record->translateY = curve(JointChannel::TranslateY);
  record->translateZ = curve(JointChannel::TranslateZ);
  record->rotateX = curve(JointChannel::RotateX);
  record->rotateY = curve(JointChannel::RotateY);
  record->rotateZ = curve(JointChannel::RotateZ);
  // Absent scale curves count 1.
  if (HasScale(joint, tracks)) {
    record->scaleX = curve(JointChannel::ScaleX);
    record->scaleY = curve(JointChannel::ScaleY);
    record->scaleZ = curve(JointChannel::ScaleZ);
  }
  return record;
}

void AddMeshes(Rig& rig, const KeyedTracks& tracks, CharacterModel& model) {
  for (std::size_t index = 0; index < rig.meshes.size(); ++index) {
    MESH& mesh = *rig.meshes[index];
    for (const std::string& track : rig.morphTracks[index])
      mesh.blendWeights.push_back(tracks.Curve(track));
    model.AddMesh(std::move(rig.meshes[index]));
  }
}

// As the default character's window and manner: playing, on top of other windows, and a word
// every 40 to 90 seconds; a random action every three to five action ends.
void DescribeScene(const MotionTimeline& timeline, CharacterPackage& character, bool stillIdle) {
  SceneDescription& scene = character.scene;
  scene.firstFrame = 0;
  scene.lastFrame = timeline.LastFrame();
  scene.windowSize = WindowSize{240, 320};
  scene.startupMode = StartupMode{true, true};
  if (stillIdle) scene.randomAction = RandomActionSetting{ClipActionCount(character.actions), 3, 2};
  if (!scene.randomMessage) scene.randomMessage = RandomMessageSetting{40, 90};
  scene.actions = &character.actions;
}

}  // namespace

void AssembleCharacter(Rig rig, MotionTimeline& timeline, CharacterPackage& character) {
  const bool stillIdle = character.actions[0].id == -1;
  if (stillIdle) AddStillIdle(timeline, character.actions);
  KeyedTracks& tracks = timeline.tracks();
  RestAtActionEnds(character.actions, tracks);

  CharacterModel& model = character.model;
  AddMeshes(rig, tracks, model);
  for (const RigJoint& joint : rig.joints) model.AddJoint(JointRecord(joint, tracks));
  AddPerspCameraAndLights(model);
  character.textures = std::move(rig.textures);
  DescribeScene(timeline, character, stillIdle);
}
