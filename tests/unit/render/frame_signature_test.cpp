#include "render/frame_signature.h"

#include <gtest/gtest.h>

#include <functional>

#include "render/render_state.h"
#include "viewer/viewer_settings.h"

#include "tests/unit/case_name.h"

namespace {

struct Scene {
  RenderState render;

  Scene() {
    render.model.AddMesh(std::make_unique<MESH>());
    render.model.AddMesh(std::make_unique<MESH>());
    render.sequencer.clock.frameTime = 10.2;
  }

  FrameSignature Signature(bool headTracked = false) const {
    FrameSignature signature;
    TakeFrameSignature(render, settings, headTracked, signature);
    return signature;
  }

  ViewerSettings settings;
};

TEST(FrameSignature, FramesThatDrawTheSameCurveFrameShowTheSame) {
  Scene scene;
  const FrameSignature before = scene.Signature();
  scene.render.sequencer.clock.frameTime = 9.6;  // still frame 10
  EXPECT_TRUE(ShowsTheSame(scene.Signature(), before));
}

struct ChangeCase {
  const char* name;
  std::function<void(RenderState&)> change;
};

class ChangesThatShow : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangesThatShow, MakeTheFrameDiffer) {
  Scene scene;
  const FrameSignature before = scene.Signature();
  GetParam().change(scene.render);
  EXPECT_FALSE(ShowsTheSame(scene.Signature(), before));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangesThatShow,
    testing::Values(
        ChangeCase{"NextFrame", [](RenderState& r) { r.sequencer.clock.frameTime = 10.6; }},
        ChangeCase{"Paused", [](RenderState& r) { r.options.playing = false; }},
        ChangeCase{"Pitch", [](RenderState& r) { r.objectPitch = 1.0f; }},
        ChangeCase{"Yaw", [](RenderState& r) { r.objectYaw = -0.5f; }},
        ChangeCase{"ViewTranslation", [](RenderState& r) { r.viewTranslation[1] = 3.0f; }},
        ChangeCase{"Camera", [](RenderState& r) { r.model.currentCamera = 0; }},
        ChangeCase{"DragMarker", [](RenderState& r) { r.options.dragMarker = 1; }},
        ChangeCase{"Wireframe", [](RenderState& r) { r.options.drawWireframe = true; }},
        ChangeCase{"Joints", [](RenderState& r) { r.options.drawJoints = true; }},
        ChangeCase{"NoMeshes", [](RenderState& r) { r.options.drawMeshes = false; }},
        ChangeCase{"NoTextures", [](RenderState& r) { r.options.useTextures = false; }},
        ChangeCase{"EquipmentTakenOff", [](RenderState& r) { r.model.meshes[1]->visible = false; }}),
    CaseName<ChangeCase>);

struct SettingCase {
  const char* name;
  bool ViewerSettings::*setting;
};

class SettingsThatShow : public testing::TestWithParam<SettingCase> {};

TEST_P(SettingsThatShow, MakeTheFrameDiffer) {
  Scene scene;
  const FrameSignature before = scene.Signature();
  scene.settings.*GetParam().setting = true;
  EXPECT_FALSE(ShowsTheSame(scene.Signature(), before));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsThatShow,
    testing::Values(SettingCase{"Translucent", &ViewerSettings::alpha},
                    // The infrared panel is drawn whenever tracking is on, remote or none.
                    SettingCase{"InfraredView", &ViewerSettings::track_head_by_wiimote}),
    CaseName<SettingCase>);

TEST(FrameSignature, HeadTrackedFramesNeverShowTheSame) {
  Scene scene;
  const FrameSignature tracked = scene.Signature(true);
  EXPECT_FALSE(ShowsTheSame(tracked, tracked));
}

}  // namespace
