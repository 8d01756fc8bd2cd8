// What the frame draw reads besides the settings: the character, the sequencer that plays its
// actions on its clock, the user's view of it, the scene's flags, the joint the user poses, and
// the mesh geometry laid out for drawing. Owned by the viewer for the whole run.
#pragma once

#include <array>
#include <vector>

#include "anim/action_sequencer.h"
#include "render/follow_mouse.h"
#include "render/mesh_geometry.h"
#include "scene/character_model.h"
#include "viewer/scene_options.h"

struct RenderState {
  CharacterModel model;
  ActionSequencer sequencer;  // the action table, the running action's clock and its sound
  std::array<float, 3> viewTranslation{0.0f, 0.0f, -200.0f};
  float objectPitch = 0.0f;  // degrees, rotation of the whole character
  float objectYaw = 0.0f;
  MouseFollowing mouseFollowing;
  SceneOptions options;
  std::vector<MeshGeometry> meshGeometry;  // one per mesh, in model order, once the scene is read
  // The joint a left double-click selected for posing, borrowed from the model; null for none.
  JOINT* dragJoint = nullptr;
  std::array<bool, 3> dragAxes{};  // the axes (X, Y, Z) the drag may turn
};
