#include "render/scene_pose.h"

#include <algorithm>

#include "anim/joint_pose.h"
#include "anim/mesh_deformation.h"
#include "render/render_state.h"

void PoseAndDeform(RenderState& render, std::int32_t frame) {
  CharacterModel& model = render.model;
  bool posed = false;
  EvaluateJoints(model.joints, frame, render.options.firstFrame, render.options.playing, posed);
  // Without joints nothing moves the vertices, and the geometry keeps what it was built with.
  if (!posed) return;
  DeformMeshes(model.meshes, model.joints, frame);
  const std::size_t count = std::min(model.meshes.size(), render.meshGeometry.size());
  for (std::size_t index = 0; index < count; ++index) {
    UpdateVertexPositions(*model.meshes[index], render.meshGeometry[index]);
  }
}
