// The floor that the mascot's running cost is measured against: a bare layered window of the
// same size and frame rate that draws one turning triangle with OpenGL, reads it back and updates
// the layered window every frame. It uses the mascot's own pixel-format choice, context, present
// and frame pacing, so the difference between the two is the cost of the character itself.
//
//   nimbet-floor.exe [WIDTH HEIGHT FRAME_PERIOD_MS X Y]    defaults: 240 320 16 400 0
//
// Escape (with the pointer over it) or closing the window ends it.
#include <windows.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "render/gl_context_win32.h"
#include "viewer/frame_pacing.h"
#include "viewer/input_event.h"
#include "win32/wall_clock_win32.h"

namespace {

struct FloorOptions {
  int width = 240;
  int height = 320;
  unsigned framePeriod = 16;
  int x = 400;
  int y = 0;
};

FloorOptions OptionsFrom(const char* commandLine) {
  FloorOptions options;
  std::sscanf(commandLine, "%d %d %u %d %d", &options.width, &options.height,
              &options.framePeriod, &options.x, &options.y);
  return options;
}

LRESULT CALLBACK FloorWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) DestroyWindow(window);
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

void DrawTriangle(std::uint32_t now) {
  const double turn = static_cast<double>(now % 3600) / 10.0;
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotated(turn, 0.0, 0.0, 1.0);
  glBegin(GL_TRIANGLES);
  glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
  glVertex2f(0.0f, 0.8f);
  glVertex2f(-0.7f, -0.6f);
  glVertex2f(0.7f, -0.6f);
  glEnd();
  glFinish();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const FloorOptions options = OptionsFrom(commandLine);

  std::vector<PixelFormatEntry> formats;
  if (!FindPixelFormats(instance, formats, options.x, options.y, options.width,
                        options.height) ||
      formats.empty()) {
    return 1;
  }
  const int defaultSamples = 4;  // the mascot's default anti-aliasing setting
  const int pixelFormat = ChoosePixelFormatEntry(formats, defaultSamples, 0);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = FloorWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"nimbet-floor";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(WS_EX_LAYERED, windowClass.lpszClassName, L"nimbet-floor",
                                      WS_POPUP, options.x, options.y, options.width,
                                      options.height, nullptr, nullptr, instance, nullptr);
  RenderSurface surface;
  if (!window || !CreateContext(surface, options.width, options.height, pixelFormat, window)) {
    return 1;
  }
  glViewport(0, 0, options.width, options.height);
  ShowWindow(window, SW_SHOWNORMAL);

  InputEvent input;
  FramePacing pacing;
  pacing.framePeriod = options.framePeriod;
  pacing.sleepThreshold = options.framePeriod > 2 ? options.framePeriod - 2 : 0;
  for (;;) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    const LoopStep step = NextLoopStep(pacing, WallClockMs());
    if (!step.drawNow) {
      Sleep(step.sleepMs);
      continue;
    }
    const std::uint32_t frameStart = WallClockMs();
    DrawTriangle(frameStart);
    surface.sceneChanged = true;
    PresentFrame(surface, input, false);
    FinishFrame(pacing, frameStart, WallClockMs());
  }
  ReleaseContext(surface);
  return 0;
}
