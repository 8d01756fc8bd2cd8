#include "render/frame_signature.h"

#include "anim/animation_clock.h"
#include "render/render_state.h"
#include "viewer/viewer_settings.h"

void TakeFrameSignature(const RenderState& render, const ViewerSettings& settings,
                        bool headTracked, FrameSignature& signature) {
  const SceneOptions& options = render.options;
  signature.frame = FrameOf(render.sequencer.clock.frameTime);
  signature.playing = options.playing;
  signature.objectPitch = render.objectPitch;
  signature.objectYaw = render.objectYaw;
  signature.viewTranslation = render.viewTranslation;
  signature.camera = render.model.currentCamera;
  signature.dragMarker = options.dragMarker;
  signature.drawMeshes = options.drawMeshes;
  signature.drawWireframe = options.drawWireframe;
  signature.drawJoints = options.drawJoints;
  signature.useTextures = options.useTextures;
  signature.translucent = settings.alpha;
  signature.infraredView = settings.track_head_by_wiimote;
  signature.headTracked = headTracked;
  const auto& meshes = render.model.meshes;
  signature.visibleMeshes.resize(meshes.size());
  for (std::size_t i = 0; i < meshes.size(); ++i) signature.visibleMeshes[i] = meshes[i]->visible;
}

bool ShowsTheSame(const FrameSignature& frame, const FrameSignature& shown) {
  return !frame.headTracked && frame == shown;
}
