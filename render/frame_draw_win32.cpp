#include "render/frame_draw_win32.h"

#include <windows.h>
#include <GL/gl.h>

#include "app/input_event.h"
#include "app/viewer_settings.h"
#include "render/gl_context_win32.h"
#include "render/render_state.h"

void DrawFrame(RenderSurface& surface, RenderState&, InputEvent& input,
               const ViewerSettings& settings) {
  if (!surface.renderingContext) return;
  wglMakeCurrent(surface.deviceContext, surface.renderingContext);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
  PresentFrame(surface, input, settings.alpha);
}
