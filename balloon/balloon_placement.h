// Where the speech balloon goes beside the character window, on the character's monitor: to its
// left when the character stands in the right half of that monitor, which is the side with more
// room, else to its right, with the tail under the body pointing at the character.
#pragma once

#include "viewer/window_geometry.h"

struct BalloonPlacement {
  bool balloonOnLeft = false;
  ScreenPoint body;  // top-left corner of the balloon body
  ScreenPoint tail;  // top-left corner of the tail
};

inline constexpr int kBalloonTailSide = 32;  // at 100% scale

// character and window: the character window's position and size; monitor: the monitor showing
// most of it; balloon: the body's size from the last layout; tailSide: the tail's, at the
// monitor's scale. A body wider than the room on its side is moved along the monitor until it is
// all on it (or starts at its left edge, when it is wider than the monitor); it never starts
// above the monitor's top.
BalloonPlacement PlaceBalloon(ScreenPoint character, PixelSize window, ScreenArea monitor,
                              PixelSize balloon, int tailSide);
