#include "render/frame_signature.h"

#include "anim/animation_clock.h"
#include "render/light_setup.h"
#include "render/mesh_material.h"
#include "render/mesh_passes.h"
#include "render/render_state.h"
#include "viewer/viewer_settings.h"

namespace {

void Append(std::vector<float>& values, const ColorRGBA& colour) {
  values.insert(values.end(), colour.begin(), colour.end());
}

// Cleared and refilled: the same scene gives the same count every frame, so after the first
// frame the vector keeps its storage.
void TakeCurveValues(const CharacterModel& model, std::int32_t frame, std::vector<float>& values) {
  values.clear();
  for (const auto& mesh : model.meshes) {
    values.push_back(DrawnInPass(*mesh, false, frame) ? 1.0f : 0.0f);
    const MeshMaterial material = MaterialAt(*mesh, frame);
    Append(values, material.diffuse);
    values.push_back(material.gain);
    Append(values, material.specular);
    values.push_back(material.shininess);
    Append(values, material.ambient);
    Append(values, material.emission);
  }
  for (const auto& light : model.lights) {
    const LightSetup setup = LightSetupAt(*light, frame);
    values.insert(values.end(), setup.position.begin(), setup.position.end());
    values.push_back(setup.setsColours ? 1.0f : 0.0f);
    Append(values, setup.ambient);
    Append(values, setup.diffuse);
    Append(values, setup.specular);
  }
}

}  // namespace

void TakeFrameSignature(const RenderState& render, const ViewerSettings& settings,
                        const FrameTarget& target, FrameSignature& signature) {
  const SceneOptions& options = render.options;
  signature.frame = FrameOf(render.sequencer.clock.frameTime);
  FrameLook& look = signature.look;
  look.playing = options.playing;
  look.objectPitch = render.objectPitch;
  look.objectYaw = render.objectYaw;
  look.viewTranslation = render.viewTranslation;
  look.camera = render.model.currentCamera;
  look.projection = target.view.projection;
  look.view = target.view.view;
  look.width = target.width;
  look.height = target.height;
  look.dragMarker = options.dragMarker;
  look.drawMeshes = options.drawMeshes;
  look.drawWireframe = options.drawWireframe;
  look.drawJoints = options.drawJoints;
  look.useTextures = options.useTextures;
  look.translucent = settings.alpha;
  look.infraredView = settings.track_head_by_wiimote;
  look.headTracked = target.headTracked;
  const auto& meshes = render.model.meshes;
  look.visibleMeshes.resize(meshes.size());
  for (std::size_t i = 0; i < meshes.size(); ++i) look.visibleMeshes[i] = meshes[i]->visible;
  TakeCurveValues(render.model, signature.frame, look.curveValues);
}
