// What one scene light sets in the fixed-function pipeline at a frame: the direction it shines
// from and its ambient, diffuse and specular colours. Computed from the light record alone.
#pragma once

#include <array>
#include <cstdint>

#include "scene/scene_records.h"

struct LightSetup {
  // The light's default position (0, 0, 1, 0), a direction, turned by its rotate curves; its
  // translation plays no part. In eye coordinates: lights are set with an identity model view.
  std::array<float, 4> position{0, 0, 1, 0};
  bool setsColours = false;  // false for a light of no known kind: it keeps the pipeline defaults
  ColorRGBA ambient{0, 0, 0, 0};
  ColorRGBA diffuse{0, 0, 0, 0};
  ColorRGBA specular{0, 0, 0, 0};
};

// Ambient lights give their colour as ambient only; point and directional lights as diffuse, with
// a grey specular.
LightSetup LightSetupAt(const LIGHT& light, std::int32_t frame);
