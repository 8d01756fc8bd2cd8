#include "render/pick_outcome.h"

#include "anim/user_posing.h"
#include "render/render_state.h"

std::optional<ActionPick> ResolvePick(RenderState& render, std::int32_t hit, std::int32_t request) {
  const MESH* mesh = render.model.MeshAt(hit);
  SceneOptions& options = render.options;
  // While playing, the curves would overwrite a pose at once: joints are posed only when held.
  if (mesh != nullptr && request == kJointPickRequest && !options.playing) {
    // A mesh that names no joint lets go of the joint but leaves the marker as it was: the marker
    // keeps the window taking presses as clicks, so the next double-click can select again.
    render.dragJoint = render.model.FindJoint(mesh->pickingName);
    if (render.dragJoint) {
      render.dragAxes = FreeDragAxes(*render.dragJoint);
      options.dragMarker = hit + 1;
    }
    return std::nullopt;
  }
  render.dragJoint = nullptr;
  options.dragMarker = 0;
  if (mesh == nullptr || request != kActionPickRequest) return std::nullopt;
  const std::int32_t action = render.sequencer.ActionByName(mesh->pickingName);
  if (action < 0) return std::nullopt;
  return ActionPick{action, mesh->name};
}
