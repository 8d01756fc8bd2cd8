// Everything the drawn image depends on besides where its points fall. A step whose frame and
// signature equal the last step's shows nothing new and is not weighed again; a step whose look
// equals that of the frame drawn last, with every drawn point near where that frame drew it
// (render/frame_skip.h), shows the same picture to the eye and is not drawn either.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "maths/matrix.h"
#include "render/frame_view.h"

struct RenderState;
struct ViewerSettings;

// The inputs of the picture other than the frame number, compared all at once by operator==:
//  - playing: whether the joints follow their curves or hold the user's pose;
//  - objectPitch, objectYaw: the turn of the whole character (right drag, mouse following),
//    which also turns it against the lights;
//  - viewTranslation, camera, projection, view: where the character is seen from, the camera's
//    curves read at the frame;
//  - width, height: the drawing buffer;
//  - dragMarker: the red square of a joint selected for posing;
//  - drawMeshes, drawWireframe, drawJoints, useTextures: what the menus ask to draw;
//  - translucent: the window's constant alpha, the "alpha" setting;
//  - infraredView: the head tracker's panel, drawn while tracking is on, with a remote or not;
//  - headTracked: a connected remote, whose head and dots move on their own, so such frames never
//    count as unchanged;
//  - visibleMeshes: the equipment worn;
//  - curveValues: what the curves set at the frame besides the joints: for each mesh whether the
//    normal pass draws it (its visibility curve) and its material, for each light its setup.
// Left out because their changes never reach a frame unannounced: the pixel format and the
// textures come with a new window, whose first frame is always drawn; a joint posed with the
// mouse, curves and actions from a feed, and a window shown again ask for the next image with
// the input record's forceUpdate; and lighting is settled by the first frame.
struct FrameLook {
  bool playing = false;
  float objectPitch = 0.0f;
  float objectYaw = 0.0f;
  std::array<float, 3> viewTranslation{};
  std::int32_t camera = -1;
  Matrix4 projection;
  Matrix4 view;
  int width = 0;
  int height = 0;
  std::int32_t dragMarker = 0;
  bool drawMeshes = false;
  bool drawWireframe = false;
  bool drawJoints = false;
  bool useTextures = false;
  bool translucent = false;
  bool infraredView = false;
  bool headTracked = false;
  std::vector<bool> visibleMeshes;
  std::vector<float> curveValues;

  bool operator==(const FrameLook&) const = default;
};

struct FrameSignature {
  std::int32_t frame = 0;  // the integer frame every curve is read at
  FrameLook look;

  bool operator==(const FrameSignature&) const = default;
};

// Where the frame is drawn: its view and the size of the drawing buffer. headTracked: a remote is
// connected and read this frame.
struct FrameTarget {
  FrameView view;
  int width = 0;
  int height = 0;
  bool headTracked = false;
};

// Fills `signature` in place; after the first call it allocates nothing.
void TakeFrameSignature(const RenderState& render, const ViewerSettings& settings,
                        const FrameTarget& target, FrameSignature& signature);
