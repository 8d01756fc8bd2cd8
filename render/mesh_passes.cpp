#include "render/mesh_passes.h"

#include "anim/curve.h"
#include "scene/scene_records.h"

bool DrawnInPass(const MESH& mesh, bool pick, std::int32_t frame) {
  if (mesh.visible == pick) return false;
  return !(mesh.visibility && EvaluateCurve(*mesh.visibility, frame) == 0.0);
}

std::array<std::uint8_t, 3> PickColour(std::int32_t meshIndex) {
  const std::uint32_t code = static_cast<std::uint32_t>(meshIndex) + 1;
  const auto digit = [](std::uint32_t value) { return static_cast<std::uint8_t>(4 * (value % 64)); };
  return {digit(code), digit(code / 64), digit(code / 4096)};
}
