// Where the speech balloon goes beside the character window: to its left when the character
// stands in the right half of the screen, else to its right, with the tail under the body
// pointing at the character.
#pragma once

#include "app/screen_info.h"
#include "app/window_geometry.h"

struct BalloonPlacement {
  bool balloonOnLeft = false;
  ScreenPoint body;  // top-left corner of the balloon body
  ScreenPoint tail;  // top-left corner of the 32 × 32 tail
};

inline constexpr int kBalloonTailSide = 32;

// character: the character window's position; balloon: the body's size from the last layout.
BalloonPlacement PlaceBalloon(ScreenPoint character, const ScreenInfo& screen, PixelSize balloon);
