// Everything the drawn image depends on that can change between two frames. Two frames with equal
// signatures show the same picture, so a frame whose signature equals the shown one is neither
// drawn nor read back, unless an update is forced: at 60 frames a second with an animation of 30,
// every other frame costs nothing, and a paused character costs nothing at all.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct RenderState;
struct ViewerSettings;

// The inputs of the picture, compared all at once by operator== below:
//  - frame: the integer frame every curve is read at (joints, cameras, lights, materials,
//    visibility and blend weights);
//  - playing: whether the joints follow their curves or hold the user's pose;
//  - objectPitch, objectYaw: the turn of the whole character (right drag, mouse following);
//  - viewTranslation, camera: where the character is seen from;
//  - dragMarker: the red square of a joint selected for posing;
//  - drawMeshes, drawWireframe, drawJoints, useTextures: what the menus ask to draw;
//  - translucent: the window's constant alpha, the "alpha" setting;
//  - infraredView: the head tracker's panel, drawn while tracking is on, with a remote or not;
//  - headTracked: a connected remote, whose head and dots move on their own, so such frames never
//    count as unchanged;
//  - visibleMeshes: the equipment worn.
// Left out because their changes never reach a frame unannounced: the window's size and pixel
// format and the textures come with a new window, whose first frame is always shown; a joint
// posed with the mouse, curves and actions from a feed, and a window shown again ask for the
// next image with the input record's forceUpdate; and lighting is settled by the first frame.
struct FrameSignature {
  std::int32_t frame = 0;
  bool playing = false;
  float objectPitch = 0.0f;
  float objectYaw = 0.0f;
  std::array<float, 3> viewTranslation{};
  std::int32_t camera = -1;
  std::int32_t dragMarker = 0;
  bool drawMeshes = false;
  bool drawWireframe = false;
  bool drawJoints = false;
  bool useTextures = false;
  bool translucent = false;
  bool infraredView = false;
  bool headTracked = false;
  std::vector<bool> visibleMeshes;

  bool operator==(const FrameSignature&) const = default;
};

// Fills `signature` in place; after the first call it allocates nothing. headTracked: a remote is
// connected and read this frame.
void TakeFrameSignature(const RenderState& render, const ViewerSettings& settings,
                        bool headTracked, FrameSignature& signature);

// False for head-tracked frames, which always count as changed.
bool ShowsTheSame(const FrameSignature& frame, const FrameSignature& shown);
