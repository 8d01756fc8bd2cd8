// Flags shared by the scene file, the menus, the window input and the frame draw.
#pragma once

#include <cstdint>

struct SceneOptions {
  std::int32_t firstFrame = 0;
  std::int32_t lastFrame = 0;
  bool hasLights = false;
  bool drawMeshes = true;
  bool drawWireframe = false;
  bool playing = true;
  bool drawJoints = false;
  bool fullscreen = false;   // switch the display mode to the window size
  bool useTextures = true;
  bool syncSound = false;    // start action sounds with the animation
  std::int32_t pickRequest = 0;  // 0 none, 1 action pick, 2 joint pick
  std::int32_t dragMarker = 0;   // above 0 while a joint is selected
};
