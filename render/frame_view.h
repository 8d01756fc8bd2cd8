// Where a frame is seen from: the projection (head-coupled while a viewer's head is tracked, else
// the current camera's, else a default perspective), the view that goes with it, and the turn of
// the whole character about its centre. Plain matrices computed from the scene's records; the GL
// layer only loads them.
#pragma once

#include <array>
#include <cstdint>

#include "maths/matrix.h"

struct CAMERA;

// The viewer's head in units of the display's height, relative to the middle of the screen, with
// z > 0 in front of it.
struct HeadPosition {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  bool operator==(const HeadPosition&) const = default;
};

// A head can frame the view only from in front of the screen.
bool IsHeadInFront(const HeadPosition& head);

struct ViewInputs {
  const HeadPosition* head = nullptr;  // a tracked head, or null
  CAMERA* camera = nullptr;            // the current camera, or null; its curves are read at frame
  std::array<float, 3> viewTranslation{};
  double aspect = 1.0;                 // the render surface's width / height
  int width = 1;                       // the drawing buffer in pixels, for the head-coupled screen
  int height = 1;
  std::int32_t frame = 0;
};

struct FrameView {
  Matrix4 projection;
  Matrix4 view;              // model-view before the character's turn
  bool headTracked = false;
};

// The head-coupled view when `head` is in front of the screen, otherwise the camera's view, or the
// default one without a camera.
FrameView ViewForFrame(const ViewInputs& inputs);

// Near and far planes of the camera and default views: the near plane follows the viewing
// distance, never closer than 1, and the far plane lies a fixed depth behind it.
struct DepthRange {
  int nearPlane = 1;
  int farPlane = 1;
};
DepthRange DefaultDepthRange(float viewZ);
DepthRange CameraDepthRange(double cameraZ, float viewZ);

// translate(centre) · rotateX(pitch) · rotateY(yaw) · translate(−centre), angles in degrees.
Matrix4 CharacterTurn(const std::array<float, 3>& centre, float pitch, float yaw);
