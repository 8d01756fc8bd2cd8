/*
 * Sorts meshes into passes: visible ones to the normal pass, hidden ones to the pick pass.
 */
#include "render/mesh_passes.h"

#include "maths/curve.h"
#include "scene/scene_records.h"

bool DrawnInPass(const MESH& mesh, bool pick, std::int32_t frame) {
  if (mesh.visible == pick) return false;
  return !(mesh.visibility && EvaluateCurve(*mesh.visibility, frame) == 0.0);
}

