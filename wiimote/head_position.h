// Where the viewer's head is, from the two infrared dots the remote sees: in units of the
// display height, relative to the middle of the screen, z in front of it. The five physical
// parameters describe the display, the light sources and where the remote sits.
#pragma once

#include <array>
#include <optional>

struct HeadTrackingParameters {
  float displayHeight = 165.0f;   // mm, the visible display area
  float ledDistance = 135.0f;     // mm between the two light sources
  float heightDistance = 200.0f;  // mm, the remote above the screen's middle
  float depthDistance = 600.0f;   // mm, the remote in front of the screen
  float angle = 30.0f;            // degrees the remote is tilted about the horizontal axis
};

// One infrared dot as head tracking keeps it, in camera pixels (x 0–1023, y 0–767).
struct TrackedDot {
  int rawX = 0;
  int rawY = 0;
  int size = 0;
  bool visible = false;
};

struct HeadPoint {
  float x = 0, y = 0, z = 0;
};

// The head seen through exactly two visible dots; nullopt for fewer or more.
std::optional<HeadPoint> HeadFromDots(const std::array<TrackedDot, 4>& dots,
                                      const HeadTrackingParameters& parameters);
