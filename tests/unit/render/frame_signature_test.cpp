#include "render/frame_signature.h"

#include <gtest/gtest.h>

#include <functional>

#include "render/render_state.h"
#include "viewer/viewer_settings.h"

#include "tests/unit/anim/pose_fixtures.h"
#include "tests/unit/case_name.h"

namespace {

constexpr double kFrame10 = 10.2;
constexpr double kFrame11 = 10.6;

// Two meshes and a light, seen at frame 10 in a 240 × 320 buffer.
struct Scene {
  RenderState render;
  ViewerSettings settings;
  FrameTarget target;

  Scene() {
    render.model.AddMesh(std::make_unique<MESH>());
    render.model.AddMesh(std::make_unique<MESH>());
    auto light = std::make_unique<LIGHT>();
    light->kind = DirectionalLight;
    render.model.AddLight(std::move(light));
    render.sequencer.clock.frameTime = kFrame10;
    target.width = 240;
    target.height = 320;
  }

  FrameSignature Signature() const {
    FrameSignature signature;
    TakeFrameSignature(render, settings, target, signature);
    return signature;
  }
};

TEST(FrameSignature, StepsThatReadTheSameCurveFrameAreEqual) {
  Scene scene;
  const FrameSignature before = scene.Signature();
  scene.render.sequencer.clock.frameTime = 9.6;  // still frame 10
  EXPECT_EQ(scene.Signature(), before);
}

TEST(FrameSignature, ANewFrameWhoseCurvesHoldKeepsTheLook) {
  Scene scene;
  scene.render.model.meshes[0]->colorR = Constant(0.5);
  const FrameSignature before = scene.Signature();
  scene.render.sequencer.clock.frameTime = kFrame11;
  const FrameSignature after = scene.Signature();
  EXPECT_NE(after.frame, before.frame);
  EXPECT_EQ(after.look, before.look);
}

struct ChangeCase {
  const char* name;
  std::function<void(Scene&)> prepare;  // before the first signature
  std::function<void(Scene&)> change;   // between the two
};

class ChangesThatShow : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangesThatShow, MakeTheLookDiffer) {
  Scene scene;
  if (GetParam().prepare) GetParam().prepare(scene);
  const FrameSignature before = scene.Signature();
  GetParam().change(scene);
  EXPECT_NE(scene.Signature().look, before.look);
}

void NextFrame(Scene& scene) { scene.render.sequencer.clock.frameTime = kFrame11; }

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangesThatShow,
    testing::Values(
        ChangeCase{"Paused", {}, [](Scene& s) { s.render.options.playing = false; }},
        ChangeCase{"Pitch", {}, [](Scene& s) { s.render.objectPitch = 1.0f; }},
        ChangeCase{"Yaw", {}, [](Scene& s) { s.render.objectYaw = -0.5f; }},
        ChangeCase{"ViewTranslation", {}, [](Scene& s) { s.render.viewTranslation[1] = 3.0f; }},
        ChangeCase{"Camera", {}, [](Scene& s) { s.render.model.currentCamera = 0; }},
        ChangeCase{"CameraMoved", {}, [](Scene& s) { s.target.view.view(0, 3) = 1.0; }},
        ChangeCase{"Resized", {}, [](Scene& s) { s.target.width = 200; }},
        ChangeCase{"DragMarker", {}, [](Scene& s) { s.render.options.dragMarker = 1; }},
        ChangeCase{"Wireframe", {}, [](Scene& s) { s.render.options.drawWireframe = true; }},
        ChangeCase{"Joints", {}, [](Scene& s) { s.render.options.drawJoints = true; }},
        ChangeCase{"NoMeshes", {}, [](Scene& s) { s.render.options.drawMeshes = false; }},
        ChangeCase{"NoTextures", {}, [](Scene& s) { s.render.options.useTextures = false; }},
        ChangeCase{"Translucent", {}, [](Scene& s) { s.settings.alpha = true; }},
        // The infrared panel is drawn whenever tracking is on, remote or none.
        ChangeCase{"InfraredView", {}, [](Scene& s) { s.settings.track_head_by_wiimote = true; }},
        ChangeCase{"HeadTracked", {}, [](Scene& s) { s.target.headTracked = true; }},
        ChangeCase{"EquipmentTakenOff", {},
                   [](Scene& s) { s.render.model.meshes[1]->visible = false; }},
        ChangeCase{"Blink",
                   [](Scene& s) {
                     s.render.model.meshes[1]->visibility = Keys({{10, 1}, {11, 0}});
                   },
                   NextFrame},
        ChangeCase{"ColourCurve",
                   [](Scene& s) {
                     s.render.model.meshes[0]->colorR = Keys({{10, 0.2}, {11, 0.3}});
                     s.render.model.meshes[0]->diffuse = Constant(1.0);
                   },
                   NextFrame},
        ChangeCase{"OpacityCurve",
                   [](Scene& s) { s.render.model.meshes[0]->opacity = Keys({{10, 1}, {11, 0.5}}); },
                   NextFrame},
        ChangeCase{"LightTurns",
                   [](Scene& s) { s.render.model.lights[0]->rotateX = Keys({{10, 0}, {11, 5}}); },
                   NextFrame}),
    CaseName<ChangeCase>);

}  // namespace
