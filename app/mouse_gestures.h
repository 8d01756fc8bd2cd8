// What the character window's mouse gestures mean, without the window: a right-button drag
// turns the whole character, and two left presses on the window body close enough in time are
// a double click (which the system does not report while it drags the window by its caption).
#pragma once

#include <cstdint>

// The character's pitch stays within ±45° of upright; its yaw turns freely.
inline constexpr float kMaxDragPitch = 45.0f;

// One pixel of drag turns the character by one degree: right and left turn the yaw, down and up
// the pitch.
void TurnByDrag(float& pitch, float& yaw, int dx, int dy);

struct CaptionPress {
  bool doubleClick = false;
  std::uint32_t stamp = 0;  // the press time to remember for the next one
};

// A press at `now` after one at `lastPress` (timer milliseconds). A double click remembers a
// time one double-click span earlier than the press it paired with, so that a third quick press
// does not pair with the second. Times wrap: the span is taken as a signed difference.
CaptionPress ClassifyCaptionPress(std::uint32_t now, std::uint32_t lastPress,
                                  std::uint32_t doubleClickTime);
