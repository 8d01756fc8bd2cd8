// The screen size and the character window's size, shared by start-up, the window cycle and
// everything that places windows beside the character.
#pragma once

#include <cstdint>

struct ScreenInfo {
  std::int32_t screenWidth = 1024;   // from the system at start-up
  std::int32_t screenHeight = 768;
  std::int32_t windowWidth = 240;    // the scene's base size until the first window is made,
  std::int32_t windowHeight = 320;   // then the size of the character window
};
