// The "follow the mouse" behaviour: each frame the character eases its turn toward the cursor,
// tilts with the cursor's height, and, once the cursor has rested a long while, now and then
// glances somewhere at random. Plain arithmetic on screen points; the caller reads the cursor.
#pragma once

#include <cstdint>

#include "viewer/window_geometry.h"

// Kept with the render state from frame to frame.
struct MouseFollowing {
  double targetYaw = 0.0;   // degrees the turn eases toward
  ScreenPoint lastCursor;
  std::int32_t stillFrames = 0;  // frames the cursor has not moved
};

// The middle of a window rectangle, halves truncated toward zero.
ScreenPoint RectangleCentre(int left, int top, int right, int bottom);

// One frame: updates the state and the character's pitch and yaw (degrees) for the cursor seen
// from windowCentre. `random` gives numbers like the C library's rand().
void FollowMouse(MouseFollowing& state, ScreenPoint windowCentre, ScreenPoint cursor,
                 float& objectPitch, float& objectYaw, int (*random)());
