// The scene file writer: the setting lines, the actions and the sound list, and the run that puts
// them and the model's records down in the order the reader needs. Numbers and names are
// formatted by scene_writer_text, the records written by the files scene_writer_records.h names.
#include "scene/scene_writer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/character_model.h"
#include "scene/scene_lexer.h"
#include "scene/scene_writer_plan.h"
#include "scene/scene_writer_records.h"
#include "scene/scene_writer_text.h"

namespace scene_writer {
namespace {

void WriteSettings(SceneText& out, const SceneDescription& scene) {
  out.Record("the settings");
  out.Emit(Line("time:").Integer(scene.firstFrame).Integer(scene.lastFrame));
  if (scene.windowSize) {
    const WindowSize& size = *scene.windowSize;
    constexpr std::int32_t kMaxWindowSide = 16384;  // the reader ignores larger windows
    if (size.width < 1 || size.height < 1 || size.width > kMaxWindowSide ||
        size.height > kMaxWindowSide) {
      out.Refuse("the window size " + std::to_string(size.width) + " x " +
                 std::to_string(size.height) + " is outside 1 to 16384, which the reader ignores");
    }
    out.Emit(Line("windowsize:").Integer(size.width).Integer(size.height));
  }
  if (scene.startupMode) {
    out.Emit(Line("startupmode:")
                 .Integer(scene.startupMode->playing ? 1 : 0)
                 .Integer(scene.startupMode->topMost ? 1 : 0));
  }
  if (scene.randomAction) {
    const RandomActionSetting& random = *scene.randomAction;
    out.Emit(Line("randomAction:")
                 .Integer(random.count)
                 .Integer(random.interval)
                 .Integer(random.jitter));
  }
  if (scene.randomMessage) {
    out.Emit(Line("randomMessage:")
                 .Integer(scene.randomMessage->low)
                 .Integer(scene.randomMessage->high));
  }
  if (!scene.feedUrl.empty() && out.Name("the feed URL", scene.feedUrl, kUrlLimit)) {
    out.Emit(Line("rss:").Word(scene.feedUrl));
  }
  if (scene.fullscreen) out.Emit(Line("fullscreen:").Integer(*scene.fullscreen ? 1 : 0));
}

void WriteAction(SceneText& out, const ActionRecord& action) {
  out.Record("action " + std::to_string(action.id) + " " + Quoted(action.name));
  if (!out.Name("name", action.name, kNameLimit) ||
      !out.Name("camera", action.camera, kCameraNameLimit) ||
      !out.Name("sound", action.sound, kUrlLimit, kLastOnItsLine)) {
    return;
  }
  // The fields after the last frame and after the id are read and dropped.
  out.Emit(Line(" anim")
               .Word(action.name)
               .Integer(action.firstFrame)
               .Integer(action.lastFrame)
               .Word("0")
               .Word(action.camera)
               .Word("anim" + std::to_string(action.id))
               .Word("-")
               .Word(action.sound));
}

// Slot by slot: the action that claims it, or a "playsound:" line; then the actions without one.
void WriteActionsAndSounds(SceneText& out, const SceneDescription& scene) {
  const std::vector<std::string>& sounds = scene.soundList;
  std::vector<const ActionRecord*> slotOwners(sounds.size(), nullptr);
  std::vector<const ActionRecord*> unplaced;
  if (scene.actions != nullptr) {
    for (std::size_t index = 0; index < scene.actions->size(); ++index) {
      const ActionRecord& action = (*scene.actions)[index];
      if (action.id == -1) continue;
      out.Record("action table entry " + std::to_string(index) + " " + Quoted(action.name));
      if (static_cast<std::size_t>(action.id) != index) {
        out.Refuse("holds id " + std::to_string(action.id) +
                   ", and a line sets the entry of its id");
        return;
      }
      const std::int32_t slot = action.soundIndex;
      if (slot == -1) {
        unplaced.push_back(&action);
      } else if (slot < 0 || static_cast<std::size_t>(slot) >= sounds.size()) {
        out.Refuse("sound slot " + std::to_string(slot) + " is not in the sound list of " +
                   std::to_string(sounds.size()));
        return;
      } else if (sounds[slot] != action.sound) {
        out.Refuse("sound slot " + std::to_string(slot) + " holds " + Quoted(sounds[slot]) +
                   ", not the action's sound " + Quoted(action.sound));
        return;
      } else if (slotOwners[slot] != nullptr) {
        out.Refuse("sound slot " + std::to_string(slot) + " is claimed by action " +
                   std::to_string(slotOwners[slot]->id) + " too");
        return;
      } else {
        slotOwners[slot] = &action;
      }
    }
  }
  // Setting lines leave the section as it is, so "playsound:" may sit between action lines.
  const auto isAction = [](const ActionRecord* owner) { return owner != nullptr; };
  if (!unplaced.empty() || std::any_of(slotOwners.begin(), slotOwners.end(), isAction)) {
    out.Emit(Line("animation-set"));
  }
  for (std::size_t slot = 0; slot < sounds.size(); ++slot) {
    if (slotOwners[slot] != nullptr) {
      WriteAction(out, *slotOwners[slot]);
      continue;
    }
    out.Record("sound slot " + std::to_string(slot));
    if (out.Name("sound", sounds[slot], kNameLimit, kLastOnItsLine)) {
      out.Emit(Line("playsound:").Word(sounds[slot]));
    }
  }
  for (const ActionRecord* action : unplaced) WriteAction(out, *action);
}

// About how long the file will be, most of it the meshes' lines of numbers, so that its text is
// made room for once rather than copied again and again as it grows: a character of 20 000
// triangles takes megabytes.
std::size_t ExpectedLength(const CharacterModel& model) {
  constexpr std::size_t kBytesPerLine = 40;
  std::size_t lines = 0;
  for (const std::unique_ptr<MESH>& mesh : model.meshes) {
    lines += mesh->positions.size() + mesh->normals.size() + mesh->uvs.size() +
             mesh->faces.size();
    for (const VERTEX& position : mesh->positions) lines += position.influences.size();
  }
  return lines * kBytesPerLine;
}

}  // namespace
}  // namespace scene_writer

SceneWriteResult WriteScene(const CharacterModel& model, const SceneDescription& scene,
                            SceneStorage storage) {
  using namespace scene_writer;
  SceneText out(storage, ExpectedLength(model));
  const Plan plan = MakePlan(model, scene);
  // "time:" first, before the material curves that are baked over it as they are read; skin
  // clusters and blend sections after the meshes and joints they name.
  WriteSettings(out, scene);
  WriteActionsAndSounds(out, scene);
  WriteTextures(out, model);
  WriteMeshes(out, model, plan);
  WriteJoints(out, model);
  WriteDeformers(out, model);
  WriteCameras(out, model, plan);
  WriteLights(out, model);
  WriteEquipment(out, model);

  SceneWriteResult result;
  if (out.failed()) {
    result.error = out.error();
  } else {
    result.text = std::move(out.text());
  }
  return result;
}
