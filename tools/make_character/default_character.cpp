// The default character put together: the model's meshes, joints, cameras, lights and embedded
// texture; the actions with their sounds and messages; the settings that make it lively but
// not busy; the script, textures and sounds.
#include "tools/make_character/default_character.h"

#include "tools/make_character/character_parts.h"
#include "tools/make_character/closed_surfaces.h"

namespace {

using namespace character;

void AddActions(CharacterPackage& character) {
  std::vector<std::string>& sounds = character.scene.soundList;
  for (const ActionPlan& plan : Actions()) {
    ActionRecord& action = character.actions[plan.id];
    action.id = plan.id;
    action.name = plan.name;
    action.camera = plan.camera;
    action.sound = plan.sound;
    action.soundIndex = static_cast<std::int32_t>(sounds.size());
    action.firstFrame = plan.frames.first;
    action.lastFrame = plan.frames.last;
    sounds.push_back(plan.sound);
  }
  AddMessages(character.actions);
}

void DescribeScene(CharacterPackage& character) {
  SceneDescription& scene = character.scene;
  scene.firstFrame = Actions().front().frames.first;
  scene.lastFrame = LastFrame();
  scene.windowSize = WindowSize{240, 320};
  // Playing, and on top of other windows: a mascot hidden behind them is no use.
  scene.startupMode = StartupMode{true, true};
  // A random action every five to seven action ends (about every 20 to 30 seconds of idling),
  // and a word every 40 to 90 seconds.
  scene.randomAction = RandomActionSetting{kRandomActionCount, 3, 2};
  scene.randomMessage = RandomMessageSetting{40, 90};
  scene.actions = &character.actions;
}

}  // namespace

std::unique_ptr<CharacterPackage> BuildDefaultCharacter() {
  auto character = std::make_unique<CharacterPackage>();
  const KeyedTracks tracks = Choreography();
  CharacterModel& model = character->model;
  // Meshes are drawn in this order: the see-through parts of the face after the head, the
  // hidden ones (blend targets, pick regions, the box) last.
  AddBody(model);
  AddHead(model, tracks);
  AddHair(model);
  AddAccessories(model, tracks);
  AddPickRegions(model);
  SingleSidedWhereClosed(model);
  AddJoints(model, tracks);
  AddCamerasAndLights(model, tracks);
  model.AddTexture(PaintEmbeddedBlush());

  AddActions(*character);
  DescribeScene(*character);
  character->startupMessage = ShiftJis(StartupMessage()) + "\n";
  character->startupMessageSeconds = 8;
  character->script = BehaviourScript();
  character->textures = PaintTextureFiles();
  character->sounds = SynthesiseSounds();
  return character;
}
