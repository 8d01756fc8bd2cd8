// What the frame draw reads besides the settings: the character, its actions, the user's view
// of it and the scene's flags. Owned by the viewer for the whole run.
#pragma once

#include <array>

#include "render/scene_options.h"
#include "scene/action_table.h"
#include "scene/character_model.h"

struct RenderState {
  CharacterModel model;
  ActionTable actions;          // played by the sequencer
  BehaviourSettings behaviour;
  std::array<float, 3> viewTranslation{0.0f, 0.0f, -200.0f};
  float objectPitch = 0.0f;  // degrees, rotation of the whole character
  float objectYaw = 0.0f;
  SceneOptions options;
};
