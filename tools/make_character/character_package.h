// A character as the folder writer takes it: the scene (model, settings, actions with their
// messages, sound list), the behaviour script of "message.xml", the texture files and the sounds.
// The default character is built into one; the importer builds one from a model file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/action_table.h"
#include "scene/character_model.h"
#include "scene/scene_writer.h"
#include "tools/make_character/image_painter.h"
#include "tools/make_character/message_script.h"
#include "tools/make_character/tga_writer.h"
#include "tools/make_character/tone_synthesiser.h"

struct TextureFile {
  std::string fileName;  // as the meshes name it
  Image image;
  TgaLayout layout;
};

// How a sound is stored, so that the program meets each kind of sound file it reads.
enum class SoundStorage {
  Wave,           // a PCM WAVE file of the action's name
  Mp3BesideWave,  // the action names "x.wav" and only "x.mp3" is there
  Scrambled,      // a PCM WAVE file whose sound data is scrambled; the name ends in z
};

struct SoundFile {
  std::string fileName;  // as the actions name it
  SoundClip clip;
  SoundStorage storage = SoundStorage::Wave;
};

struct CharacterPackage {
  CharacterModel model;
  // As the program holds them once the scene and its message file are read: the messages are
  // Shift-JIS and keep their line's line feed.
  ActionTable actions;
  SceneDescription scene;  // the settings and the sound list; scene.actions points at actions
  std::string startupMessage;  // the one-shot message, Shift-JIS with its line feed
  std::int32_t startupMessageSeconds = 0;
  MessageScript script;
  std::vector<TextureFile> textures;  // the texture files; embedded ones are in the model
  std::vector<SoundFile> sounds;
};

// The file names the folder receives.
inline constexpr char kSceneFileName[] = "data.glj";
inline constexpr char kMessageFileName[] = "data.glj.txt";
inline constexpr char kScriptFileName[] = "message.xml";
