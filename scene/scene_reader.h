// Reading the character's scene file at start-up into the model and the viewer's state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/action_table.h"

class CharacterModel;
struct SceneOptions;
struct ScreenInfo;
struct ViewerSettings;

// What one run of the reader fills besides the model's records; all borrowed from the viewer
// for the run.
struct SceneTarget {
  CharacterModel& model;
  ActionTable& actions;
  BehaviourSettings& behaviour;
  SceneOptions& options;
  ScreenInfo& screen;
  ViewerSettings& settings;
  std::array<float, 3>& viewTranslation;
  std::string& feedUrl;
  std::string& pendingMessage;
  std::int32_t& pendingMessageSeconds;
  std::vector<std::string>& soundList;  // sound file i goes to sound slot i
  std::function<void(std::int32_t percent)> reportProgress;
  std::function<void(bool loading)> setLoading;
  // A message file names an action the scene does not define: the text of the box to show.
  std::function<void(const std::string& text)> reportMessageError;
};

// Reads the scene file and, after it, its message files. False, with a line on standard error,
// when the file cannot be opened; the loading flag is cleared either way.
bool LoadScene(const std::string& path, SceneTarget& target);

// The same on a file's bytes already in memory; the path decides the stored form and names the
// message file read after the scene.
void ReadSceneData(std::vector<char> data, const std::string& path, SceneTarget& target);

// The message file companion of a scene (or any other): false when it cannot be opened.
bool ReadMessageFile(const std::string& path, SceneTarget& target);
// The same on the file's text, its line ends already CR LF → LF.
void ReadMessageText(const std::string& content, SceneTarget& target);
