// The top of the dump: what the reader fills besides the records (settings, actions, equipment,
// sounds, the bounding box), and the run of the reader itself.
#include "tools/nimbet_scene/scene_dump.h"

#include <array>
#include <memory>
#include <vector>

#include "scene/action_table.h"
#include "scene/character_model.h"
#include "scene/equipment.h"
#include "scene/scene_reader.h"
#include "tools/nimbet_scene/json_writer.h"
#include "tools/nimbet_scene/tool_files.h"
#include "viewer/scene_options.h"
#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"

namespace {

// Everything one run of the reader fills, owned here for the dump.
struct LoadedScene {
  // Held together so that one heap allocation in DumpSceneFile carries everything the reader
  // fills.
  CharacterModel model;
  ActionTable actions;
  BehaviourSettings behaviour;
  SceneOptions options;
  ScreenInfo screen;
  ViewerSettings settings;
  std::array<float, 3> viewTranslation{};
  std::string feedUrl;
  std::string pendingMessage;
  std::int32_t pendingMessageSeconds = 0;
  std::vector<std::string> soundList;

  // Binds the members into a SceneTarget and runs the reader; DumpSceneFile writes the members out
  // only when this returns true.
  bool Load(const std::string& path) {
    SceneTarget target{model, actions, behaviour, options, screen, settings, viewTranslation,
                       feedUrl, pendingMessage, pendingMessageSeconds, soundList, nullptr, nullptr,
                       // The check reports these with their line; the dump shows the model.
                       [](const std::string&) {}};
    return LoadScene(path, target);
  }
};

void WriteStringArray(JsonWriter& json, const std::vector<std::string>& texts) {
  json.BeginArray();
  for (const std::string& text : texts) json.String(text);
  json.EndArray();
}

void WriteSettings(JsonWriter& json, const LoadedScene& scene) {
  json.BeginObject();
  // Integer settings are widened to int64 so one loop writes them all; the key order in the output
  // is the array order.
  const std::pair<const char*, std::int64_t> integers[] = {
      {"firstFrame", scene.options.firstFrame},
      {"lastFrame", scene.options.lastFrame},
      {"windowWidth", scene.screen.windowWidth},
      {"windowHeight", scene.screen.windowHeight},
  };
  for (const auto& [key, value] : integers) {
    json.Key(key);
    json.Integer(value);
  }
  const std::pair<const char*, bool> flags[] = {
      {"playing", scene.options.playing},
      {"top_most", scene.settings.top_most},
      {"fullscreen", scene.options.fullscreen},
  };
  for (const auto& [key, value] : flags) {
    json.Key(key);
    json.Bool(value);
  }
  const std::pair<const char*, std::int64_t> behaviour[] = {
      {"randomMax", scene.behaviour.randomMax},
      {"randomTime", scene.behaviour.randomTime},
      {"randomJitter", scene.behaviour.randomJitter},
      {"talkIntervalLow", scene.behaviour.talkIntervalLow},
      {"talkIntervalHigh", scene.behaviour.talkIntervalHigh},
  };
  for (const auto& [key, value] : behaviour) {
    json.Key(key);
    json.Integer(value);
  }
  json.Key("feedUrl");
  json.String(scene.feedUrl);
  json.Key("pendingMessage");
  json.String(scene.pendingMessage);
  json.Key("pendingMessageSeconds");
  json.Integer(scene.pendingMessageSeconds);
  json.EndObject();
}

void WriteAction(JsonWriter& json, const ActionRecord& action) {
  json.BeginObject();
  json.Key("id");
  json.Integer(action.id);
  // Pointers to the strings keep the braced list from copying them.
  for (const auto& [key, text] :
       {std::pair{"name", &action.name}, std::pair{"camera", &action.camera},
        std::pair{"sound", &action.sound}}) {
    json.Key(key);
    json.String(*text);
  }
  json.Key("soundIndex");
  json.Integer(action.soundIndex);
  json.Key("firstFrame");
  json.Integer(action.firstFrame);
  json.Key("lastFrame");
  json.Integer(action.lastFrame);
  json.Key("messages");
  json.BeginArray();
  for (const MessageRecord& message : action.messages) {
    json.BeginInlineObject();
    json.Key("seconds");
    json.Integer(message.seconds);
    json.Key("hour");
    json.Integer(message.hour);
    json.Key("text");
    json.String(message.text);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// The section reader caps the tree's depth, which bounds this recursion.
void WriteEquipment(JsonWriter& json, const EquipmentBase& node) {
  json.BeginObject();
  json.Key("name");
  json.String(node.name);
  // dynamic_cast decides the kind; a node that is neither an item nor a category is written with
  // its name only.
  if (const auto* item = dynamic_cast<const EquipmentItem*>(&node)) {
    json.Key("meshNames");
    // The names are copied into a vector because WriteStringArray takes a vector.
    WriteStringArray(json, {item->meshNames.begin(), item->meshNames.end()});
  } else if (const auto* category = dynamic_cast<const EquipmentCategory*>(&node)) {
    json.Key("selectMode");
    json.Integer(category->selectMode);
    json.Key("selected");
    WriteStringArray(json, {category->selected.begin(), category->selected.end()});
    json.Key("children");
    json.BeginArray();
    // Each child is written as a nested object inside the category's children array.
    for (const auto& child : category->children) WriteEquipment(json, *child);
    json.EndArray();
  }
  json.EndObject();
}

template <typename Record, typename Write>
void WriteRecords(JsonWriter& json, const char* key,
                  const std::vector<std::unique_ptr<Record>>& records, Write write) {
  json.Key(key);
  json.BeginArray();
  // write receives each record dereferenced from its unique_ptr, in vector order.
  for (const auto& record : records) write(*record);
  json.EndArray();
}

void WriteFloats(JsonWriter& json, const std::array<float, 3>& values) {
  json.BeginInlineArray();
  for (const float value : values) json.Number(value);
  json.EndArray();
}

// Writes its keys into the object WriteDocument has open, so meshes, joints and the rest sit at
// the top level beside settings.
void WriteModel(JsonWriter& json, const LoadedScene& scene, const DumpOptions& options) {
  const CharacterModel& model = scene.model;
  WriteRecords(json, "meshes", model.meshes,
               [&](const MESH& mesh) { WriteMesh(json, mesh, options); });
  WriteRecords(json, "joints", model.joints,
               [&](const JOINT& joint) { WriteJoint(json, joint, options); });
  WriteRecords(json, "cameras", model.cameras,
               [&](const CAMERA& camera) { WriteCamera(json, camera, options); });
  WriteRecords(json, "lights", model.lights,
               [&](const LIGHT& light) { WriteLight(json, light, options); });
  WriteRecords(json, "textures", model.textures,
               [&](const TEXTURE& texture) { WriteTexture(json, texture); });
  // What the meshes' textureIndex counts in.
  json.Key("textureNames");
  WriteStringArray(json, model.textureNames);
}

void WriteDocument(JsonWriter& json, const LoadedScene& scene, const DumpOptions& options) {
  json.BeginObject();
  json.Key("settings");
  WriteSettings(json, scene);
  WriteModel(json, scene, options);
  json.Key("actions");
  json.BeginArray();
  for (const ActionRecord& action : scene.actions) {
    // Entries whose id is -1 are left out of the array.
    if (action.id != -1) WriteAction(json, action);
  }
  json.EndArray();
  json.Key("equipment");
  // Without an equipment root the key still appears, with null.
  if (const EquipmentCategory* root = scene.model.equipmentRoot()) {
    WriteEquipment(json, *root);
  } else {
    json.Null();
  }
  json.Key("sounds");
  WriteStringArray(json, scene.soundList);
  json.Key("currentCamera");
  json.Integer(scene.model.currentCamera);
  json.Key("boundingBox");
  // boundingBox is null when the model has none, while centre below is always written.
  if (scene.model.HasBoundingBox()) {
    json.BeginObject();
    json.Key("min");
    WriteFloats(json, scene.model.boundingBoxMin);
    json.Key("max");
    WriteFloats(json, scene.model.boundingBoxMax);
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("centre");
  WriteFloats(json, scene.model.centre);
  json.EndObject();
  // Finish is called only after the top-level object is closed.
  json.Finish();
}

}  // namespace

bool DumpSceneFile(const std::string& path, const DumpOptions& options, std::ostream& out,
                   std::string& reason) {
  // The reader's own message for an unreadable file is for the program's users; the tool's
  // caller gets a reason in its own words instead.
  if (!FileIsReadable(path, kMaxSceneFileBytes, reason)) return false;
  // The action table alone is some hundred kilobytes: too much for the stack of every system.
  auto scene = std::make_unique<LoadedScene>();
  // Nothing is written before the load succeeds, so a failed read leaves out untouched and gives a
  // reason of its own.
  if (!scene->Load(path)) {
    reason = "cannot read the file";
    return false;
  }
  // The writer is made only after a successful load, so the JSON starts only then.
  JsonWriter json(out);
  WriteDocument(json, *scene, options);
  return true;
}
