/*
 * Reads the one back-buffer pixel under the mouse after the pick pass and hands its colour to
 * PickedMesh; a position outside the surface returns -1 without reading.
 */
#include "render/pick_readback_win32.h"

#include <windows.h>
#include <GL/gl.h>

#include "render/gl_context_win32.h"
#include "render/pick_colour.h"
#include "viewer/input_event.h"

std::int32_t ReadPickPixel(const RenderSurface& surface, const InputEvent& input,
                           const CharacterModel& model) {
  if (input.x < 0 || input.y < 0 || input.x >= surface.width || input.y >= surface.height) {
    return -1;
  }
  glFlush();
  glReadBuffer(GL_BACK);
  GLubyte rgba[4]{};
  // GL counts rows from the bottom, the window from the top.
  glReadPixels(input.x, surface.height - 1 - input.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Alpha is not used.
  return PickedMesh(PickColour{rgba[0], rgba[1], rgba[2]}, model);
}
