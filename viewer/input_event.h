// The last mouse event, handed from the window procedure to the frame draw.
#pragma once

#include <cstdint>

struct InputEvent {
  std::int16_t x = 0;        // client position of the last mouse event
  std::int16_t y = 0;
  std::int32_t message = 0;  // the button-down message that asks for a pick; 0 for none
  // Draw and show the next frame even if nothing the frame draw sees has changed: set by input
  // whose effect it cannot see (a joint posed with the mouse), cleared when the frame is shown.
  bool forceUpdate = false;
};
