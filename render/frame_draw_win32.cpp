#include "render/frame_draw_win32.h"

#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

#include "anim/animation_clock.h"
#include "render/frame_draw_peers.h"
#include "render/frame_skip.h"
#include "render/frame_view.h"
#include "render/gl_context_win32.h"
#include "render/gl_matrix_win32.h"
#include "render/overlays_win32.h"
#include "render/render_state.h"
#include "render/scene_draw_win32.h"
#include "render/scene_pose.h"
#include "viewer/input_event.h"
#include "viewer/viewer_settings.h"
#include "win32/wall_clock_win32.h"

namespace {

void StartPendingActionSound(RenderState& render, const ViewerSettings& settings,
                             FrameDrawPeers& peers) {
  ActionSequencer& sequencer = render.sequencer;
  const SceneOptions& options = render.options;
  if (!options.syncSound || !sequencer.soundPending || !options.playing) return;
  if (sequencer.soundIndex >= 0 && sequencer.soundIndex < kSoundSlots) {
    peers.RestartActionSound(sequencer.soundIndex, !settings.nosound);
  }
  sequencer.soundPending = false;
}

void FollowMouseOnScreen(RenderState& render, HWND window) {
  RECT rectangle{};
  POINT cursor{};
  if (!window || !GetWindowRect(window, &rectangle) || !GetCursorPos(&cursor)) return;
  FollowMouse(render.mouseFollowing,
              RectangleCentre(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom),
              {cursor.x, cursor.y}, render.objectPitch, render.objectYaw, &std::rand);
}

CAMERA* CurrentCamera(const CharacterModel& model) {
  const std::int32_t index = model.currentCamera;
  if (index < 0 || static_cast<std::size_t>(index) >= model.cameras.size()) return nullptr;
  return model.cameras[static_cast<std::size_t>(index)].get();
}

void PrepareContext(const RenderSurface& surface) {
  wglMakeCurrent(surface.deviceContext, surface.renderingContext);
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// The pick image is drawn, read and cleared again before the frame itself: it never reaches the
// screen.
void DrawCharacter(RenderSurface& surface, RenderState& render, const Matrix4& view,
                   const InputEvent& input, FrameDrawPeers& peers) {
  SceneOptions& options = render.options;
  if (options.pickRequest < 1) {
    DrawScene(render, surface, view, false, true, input, peers);
    return;
  }
  const std::int32_t hit = DrawScene(render, surface, view, true, true, input, peers);
  peers.ApplyPick(hit, options.pickRequest);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(render, surface, view, false, false, input, peers);
  options.pickRequest = 0;
}

FrameTarget TargetOf(const RenderSurface& surface, const RenderState& render,
                     const HeadTracking& tracking, std::int32_t frame) {
  ViewInputs inputs;
  inputs.head = tracking.connected ? &tracking.head : nullptr;
  inputs.camera = CurrentCamera(render.model);
  inputs.viewTranslation = render.viewTranslation;
  inputs.aspect = surface.aspect;
  inputs.width = surface.width;
  inputs.height = surface.height;
  inputs.frame = frame;
  FrameTarget target;
  target.view = ViewForFrame(inputs);
  target.width = surface.width;
  target.height = surface.height;
  target.headTracked = tracking.connected;
  return target;
}

}  // namespace

void DrawFrame(RenderSurface& surface, RenderState& render, InputEvent& input,
               const ViewerSettings& settings, FrameDrawPeers& peers) {
  SceneOptions& options = render.options;
  if (options.playing) AdvanceClock(render.sequencer.clock, WallClockMs());
  const HeadTracking tracking =
      settings.track_head_by_wiimote ? peers.PollHeadTracking() : HeadTracking{};
  StartPendingActionSound(render, settings, peers);
  if (settings.mouse_trace) FollowMouseOnScreen(render, surface.window);
  if (!surface.renderingContext) return;

  const std::int32_t frame = FrameOf(render.sequencer.clock.frameTime);
  const FrameTarget target = TargetOf(surface, render, tracking, frame);
  FrameSkip& skip = surface.frameSkip;
  TakeFrameSignature(render, settings, target, skip.step);
  const bool mustDraw = input.forceUpdate || options.pickRequest > 0;
  if (!mustDraw && RepeatsWeighedStep(skip)) return;
  PoseAndDeform(render, frame);
  const bool changed = DiffersFromDrawn(skip, render, target);
  if (!changed && !mustDraw) return;

  PrepareContext(surface);
  glMatrixMode(GL_PROJECTION);
  LoadGlMatrix(target.view.projection);
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  DrawCharacter(surface, render, target.view.view, input, peers);
  if (options.dragMarker > 0) DrawDragMarker(surface.width, surface.height);
  if (settings.track_head_by_wiimote) DrawInfraredView(surface.width, surface.height, tracking.dots);

  glFinish();
  // A pick alone is drawn but not shown; anything shown is what later steps compare with.
  const bool shown = changed || input.forceUpdate;
  surface.sceneChanged = changed;
  PresentFrame(surface, input, settings.alpha);
  if (shown) RememberDrawn(skip, render, target);
}
