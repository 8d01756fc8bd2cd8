// The material a mesh is drawn with at one frame: its colours from the scene file with the
// animated diffuse colour and opacity applied. Computed from the mesh record alone.
#pragma once

#include <cstdint>

#include "scene/scene_records.h"

struct MeshMaterial {
  ColorRGBA diffuse{0, 0, 0, 1};  // also the current colour while lighting is off
  float gain = 1.0f;              // the opacity factor; vertex colours' alpha is scaled by it too
  ColorRGBA specular{0, 0, 0, 0};
  float shininess = 0.0f;
  ColorRGBA ambient{0, 0, 0, 1};
  ColorRGBA emission{0, 0, 0, 1};
};

// The diffuse colour is the mesh's colour; a colour curve replaces its component with the curve's
// value times the diffuse curve's (0 without one). The alpha is multiplied by the opacity curve,
// then the alpha offset curve is added.
MeshMaterial MaterialAt(const MESH& mesh, std::int32_t frame);
