// Everything a scene reader run fills, for the fuzz targets: owned here, reset for every input.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "scene/action_table.h"
#include "scene/character_model.h"
#include "scene/scene_reader.h"
#include "viewer/scene_options.h"
#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"

// Each fuzz target builds a fresh one per input, so nothing read from an earlier input carries
// into the next.
struct FuzzSceneTarget {
  CharacterModel model;
  ActionTable actions;
  BehaviourSettings behaviour;
  SceneOptions options;
  ScreenInfo screen;
  ViewerSettings settings;
  // The braces start all three components at zero.
  std::array<float, 3> viewTranslation{};
  std::string feedUrl;
  std::string pendingMessage;
  std::int32_t pendingMessageSeconds = 0;
  std::vector<std::string> soundList;

  // Passes every member into one SceneTarget in declaration order, with its last three fields
  // null.
  SceneTarget Target() {
    return SceneTarget{model, actions, behaviour, options, screen, settings, viewTranslation,
                       feedUrl, pendingMessage, pendingMessageSeconds, soundList,
                       nullptr, nullptr, nullptr};
  }
};
