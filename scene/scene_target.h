// The viewer's state a scene file sets, and how a run of the scene reader reports its progress
// and its faults: handed in by the reader's callers (scene_reader.h) and kept by the state of the
// run (scene_reader_state.h).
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
