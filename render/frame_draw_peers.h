// What the frame draw asks of subsystems that live outside rendering: the tracked head of the
// viewer (Wii remote), the running action's sound, and the meaning of a pick. The viewer
// implements it; the frame draw only calls it, always from the user-interface thread.
#pragma once

#include <array>
#include <cstdint>

#include "render/frame_view.h"

struct InputEvent;

// One infrared dot the remote's camera sees, in its camera's pixels.
struct InfraredDot {
  bool found = false;
  double x = 0.0;
  double y = 0.0;
  double size = 0.0;
};

struct HeadTracking {
  bool connected = false;  // a remote is connected and read; nothing below counts otherwise
  HeadPosition head;
  std::array<InfraredDot, 4> dots;
};

class FrameDrawPeers {
 public:
  virtual ~FrameDrawPeers() = default;

  // Polled once a frame while head tracking is switched on.
  virtual HeadTracking PollHeadTracking() = 0;

  // The sound in slot `index` (0–99) stopped and rewound to its start, then played once when
  // `play`. Nothing for an empty slot.
  virtual void RestartActionSound(std::int32_t index, bool play) = 0;

  // Called with the pick image in the back buffer: the mesh under the input's position, or −1.
  virtual std::int32_t ReadPick(const InputEvent& input) = 0;

  // Acts on a pick pass's result for the request (1 action pick, 2 joint pick).
  virtual void ApplyPick(std::int32_t hit, std::int32_t request) = 0;
};
