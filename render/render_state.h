// What the frame draw reads besides the settings: the character, its actions and the clock that
// plays them, the user's view of it, the scene's flags, and the mesh geometry laid out for
// drawing. Owned by the viewer for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "anim/animation_clock.h"
#include "render/follow_mouse.h"
#include "render/mesh_geometry.h"
#include "render/scene_options.h"
#include "scene/action_table.h"
#include "scene/character_model.h"

// The running action's sound, which the frame draw starts with the animation.
struct ActionSound {
  bool pending = true;       // the next frame (re)starts it
  std::int32_t index = -1;   // sound slot, 0–99 when valid
};

struct RenderState {
  CharacterModel model;
  ActionTable actions;          // played by the sequencer
  BehaviourSettings behaviour;
  AnimationClock clock;         // the running action's frame range and time
  ActionSound actionSound;
  std::array<float, 3> viewTranslation{0.0f, 0.0f, -200.0f};
  float objectPitch = 0.0f;  // degrees, rotation of the whole character
  float objectYaw = 0.0f;
  MouseFollowing mouseFollowing;
  SceneOptions options;
  std::vector<MeshGeometry> meshGeometry;  // one per mesh, in model order, once the scene is read
};
