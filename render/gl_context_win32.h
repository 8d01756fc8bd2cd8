// The OpenGL side of the character window: the search for multisampled pixel formats, the
// rendering context with its readback bitmap, and the hand-over of each drawn image to the
// layered window, which shows it with per-pixel alpha. The window's own surface is never shown.
#pragma once

#include <windows.h>

#include <vector>

#include "render/frame_skip.h"
#include "render/pixel_format_choice.h"

struct InputEvent;

// Owned by the viewer; valid from CreateContext to ReleaseContext of one character window.
struct RenderSurface {
  int width = 0;
  int height = 0;
  double aspect = 1.0;
  HWND window = nullptr;
  HDC deviceContext = nullptr;       // the window's, held for the life of the context
  HGLRC renderingContext = nullptr;
  HBITMAP readbackBitmap = nullptr;  // 32-bit bottom-up DIB section, width × height
  void* readbackBits = nullptr;      // its pixels, written by the readback
  std::vector<unsigned> textureNames;  // one per model texture name; kMissingTexture marks none
  bool sceneChanged = false;           // the frame just drawn differs from the one shown
  bool faded = false;                  // shown at a quarter, for the user to see beneath it
  FrameSkip frameSkip;                 // what the frame drawn last showed, and this step
};

// Fills `entries` with one format per sample count the driver offers, the plain format always
// among them. Uses a throw-away window at the given place; false when no format works at all.
bool FindPixelFormats(HINSTANCE instance, std::vector<PixelFormatEntry>& entries, int x, int y,
                      int width, int height);

// False when the pixel format cannot be set on the window; the surface is then left empty.
bool CreateContext(RenderSurface& surface, int width, int height, int pixelFormat, HWND window);
void BuildFontLists(RenderSurface& surface);
void ReleaseContext(RenderSurface& surface);

// Reads the finished frame back and shows it, when the scene changed or an update is forced.
void PresentFrame(RenderSurface& surface, InputEvent& input, bool translucent);

// Fades the shown image or brings it back, at once, without reading the frame again.
void ShowFaded(RenderSurface& surface, bool faded, bool translucent);
