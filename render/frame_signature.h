// Everything the drawn image depends on that can change between two frames. Two frames with equal
// signatures show the same picture, so a frame whose signature equals the shown one is neither
// drawn nor read back, unless an update is forced: at 60 frames a second with an animation of 30,
// every other frame costs nothing, and a paused character costs nothing at all.
//
// What changes outside the frame draw's sight (a joint posed with the mouse, new curves from a
// feed) must ask for the next image with the input record's forceUpdate.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct RenderState;

struct FrameSignature {
  std::int32_t frame = 0;  // every curve is read at this frame
  bool playing = false;    // the joints' rotations come from the curves or from the user's pose
  float objectPitch = 0.0f;
  float objectYaw = 0.0f;
  std::array<float, 3> viewTranslation{};
  std::int32_t camera = -1;
  std::int32_t dragMarker = 0;
  bool drawMeshes = false;
  bool drawWireframe = false;
  bool drawJoints = false;
  bool useTextures = false;
  bool translucent = false;   // the window's constant alpha
  bool headTracked = false;   // the head and its infrared dots move on their own: always redrawn
  std::vector<bool> visibleMeshes;  // the equipment worn

  bool operator==(const FrameSignature&) const = default;
};

// Fills `signature` in place; after the first call it allocates nothing.
void TakeFrameSignature(const RenderState& render, bool translucent, bool headTracked,
                        FrameSignature& signature);

// False for head-tracked frames, which always count as changed.
bool ShowsTheSame(const FrameSignature& frame, const FrameSignature& shown);
