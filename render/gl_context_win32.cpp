/*
 * Finds the pixel formats a character window can use, and runs the OpenGL context that draws it.
 * FindPixelFormats opens a throw-away ProbeWindow and makes a plain context current so that the
 * WGL extension functions can be looked up. It then asks for a multisampled format at each sample
 * count and passes the (samples, format) pairs to PixelFormatEntriesFrom. CreateContext sets the
 * chosen format on the real window, makes a context current and allocates the readback DIB;
 * BuildFontLists and ReleaseContext work on the handles it stored. Each frame, PresentFrame copies
 * the GL buffer into that DIB and hands it to the layered window, and ShowFaded changes only the
 * constant opacity.
 */
#include "render/gl_context_win32.h"

#include <GL/gl.h>
#include <GL/wglext.h>

#include <utility>

#include "viewer/input_event.h"
#include "win32/text_win32.h"

namespace {

// Registered and unregistered around each probe, so the class name is free again once
// FindPixelFormats returns.
constexpr wchar_t kProbeClassName[] = L"DummyForFindPixelFormat";
// The search starts at this many samples and counts down to 1.
constexpr int kMaxSamples = 64;
// The opacity of the whole character when the translucent setting is on.
constexpr BYTE kTranslucentAlpha = 160;
// Faded, the character is a quarter opaque: what lies beneath shows through clearly.
constexpr BYTE kFadedAlpha = 64;

BLENDFUNCTION WindowBlend(const RenderSurface& surface, bool translucent) {
  // Faded wins over translucent: faded gives 64, translucent alone gives 160, and neither gives
  // 255.
  const BYTE opacity = surface.faded ? kFadedAlpha : translucent ? kTranslucentAlpha : BYTE{255};
  // With AC_SRC_ALPHA the readback's per-pixel alpha counts, scaled by the constant opacity, so a
  // pixel with alpha 0 stays invisible at every setting.
  return {AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
}

// ChoosePixelFormat takes this as a request and returns the nearest format it has, so the format
// actually set may differ from these bits.
PIXELFORMATDESCRIPTOR PlainFormatDescription() {
  PIXELFORMATDESCRIPTOR description{};
  description.nSize = sizeof description;
  description.nVersion = 1;
  description.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  description.iPixelType = PFD_TYPE_RGBA;
  description.cColorBits = 32;
  description.cAlphaBits = 1;
  description.cDepthBits = 24;
  return description;
}

// The throw-away window and context of the search, released in reverse order of creation.
class ProbeWindow {
 public:
  // The probe is created visible at the given place and size, layered and without taking focus.
  ProbeWindow(HINSTANCE instance, int x, int y, int width, int height) : instance_(instance) {
    WNDCLASSW windowClass{};
    // CS_OWNDC gives the window one lasting device context, on which the format is set and the
    // context is made current.
    windowClass.style = CS_OWNDC | CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kProbeClassName;
    RegisterClassW(&windowClass);
    const std::wstring title = WidenShiftJis("Nimbet ニンベ 起動中");
    window_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED, kProbeClassName, title.c_str(),
                              WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                              instance, nullptr);
    // Without a window there is no device context, and MakePlainContext then returns 0.
    if (window_) deviceContext_ = GetDC(window_);
  }

  // The context is unbound and deleted before its device context is released and the window
  // destroyed. The class is unregistered last, because a class still used by a window cannot be
  // unregistered.
  ~ProbeWindow() {
    if (context_) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context_);
    }
    if (deviceContext_) ReleaseDC(window_, deviceContext_);
    if (window_) DestroyWindow(window_);
    UnregisterClassW(kProbeClassName, instance_);
  }
  // A copy would release the same handles twice.
  ProbeWindow(const ProbeWindow&) = delete;
  ProbeWindow& operator=(const ProbeWindow&) = delete;

  // Sets a format on the window and makes a context current: the WGL extensions are only
  // reachable through a current context. Returns the plain format, or 0.
  int MakePlainContext() {
    if (!deviceContext_) return 0;
    const PIXELFORMATDESCRIPTOR description = PlainFormatDescription();
    const int format = ChoosePixelFormat(deviceContext_, &description);
    // A window's pixel format can be set only once, so setting the plain format here leaves the
    // character window free to take whichever format is chosen later.
    if (format == 0 || !SetPixelFormat(deviceContext_, format, &description)) return 0;
    context_ = wglCreateContext(deviceContext_);
    if (!context_ || !wglMakeCurrent(deviceContext_, context_)) return 0;
    return format;
  }

  HDC deviceContext() const { return deviceContext_; }

 private:
  HINSTANCE instance_;
  HWND window_ = nullptr;
  HDC deviceContext_ = nullptr;
  HGLRC context_ = nullptr;
};

// Needs a current context: wglGetProcAddress returns null for a name the current driver lacks. The
// cast through void* turns its PROC into the typed function pointer.
template <typename Function>
Function LookUp(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// The multisampled formats the driver offers for each sample count, asked for one at a time
// and kept only when the driver reports exactly the count asked for.
void FindMultisampledFormats(HDC deviceContext, std::vector<std::pair<int, int>>& found) {
  const auto choose = LookUp<PFNWGLCHOOSEPIXELFORMATARBPROC>("wglChoosePixelFormatARB");
  const auto attributes =
      LookUp<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>("wglGetPixelFormatAttribivARB");
  const auto floatAttributes =
      LookUp<PFNWGLGETPIXELFORMATATTRIBFVARBPROC>("wglGetPixelFormatAttribfvARB");
  // If any of the three is missing, `found` keeps only what the caller put in it.
  if (!choose || !attributes || !floatAttributes) return;

  // Each count is its own query, because the chooser may answer with a nearby format rather than
  // the exact count. Counting down lists the higher counts first.
  for (int samples = kMaxSamples; samples >= 1; --samples) {
    const int wanted[] = {WGL_SAMPLES_ARB, samples,
                          WGL_SAMPLE_BUFFERS_ARB, 1,
                          WGL_DRAW_TO_WINDOW_ARB, 1,
                          WGL_SUPPORT_OPENGL_ARB, 1,
                          WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
                          WGL_COLOR_BITS_ARB, 24,
                          WGL_ALPHA_BITS_ARB, 8,
                          WGL_DEPTH_BITS_ARB, 24,
                          WGL_STENCIL_BITS_ARB, 0,
                          WGL_DOUBLE_BUFFER_ARB, 1,
                          0};
    int format = 0;
    UINT count = 0;
    // Only the single best match is asked for; no match or a failed call skips this count.
    if (!choose(deviceContext, wanted, nullptr, 1, &format, &count) || count == 0) continue;

    const int asked[] = {WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB, WGL_SUPPORT_OPENGL_ARB,
                         WGL_ACCELERATION_ARB};
    int reported[4] = {};
    if (!attributes(deviceContext, format, 0, 4, asked, reported)) continue;
    // `reported` follows the order of `asked`: [1] samples, [2] OpenGL support, [3] acceleration.
    // For example, asking for 8 and getting a 4-sample format drops it here; that format is kept
    // when 4 is asked for.
    if (reported[1] == samples && reported[2] != 0 && reported[3] == WGL_FULL_ACCELERATION_ARB) {
      found.emplace_back(samples, format);
    }
  }
}

}  // namespace

bool FindPixelFormats(HINSTANCE instance, std::vector<PixelFormatEntry>& entries, int x, int y,
                      int width, int height) {
  // Cleared first, so a false return leaves no entries.
  entries.clear();
  std::vector<std::pair<int, int>> found;
  {
    // The block scope destroys the probe, and with it the plain context, before the entries are
    // built.
    ProbeWindow probe(instance, x, y, width, height);
    const int plainFormat = probe.MakePlainContext();
    if (plainFormat == 0) return false;
    // The plain format is recorded as the 1-sample pair. The search may add another pair with
    // count 1; PixelFormatEntriesFrom turns all the pairs into entries.
    found.emplace_back(1, plainFormat);
    FindMultisampledFormats(probe.deviceContext(), found);
  }
  entries = PixelFormatEntriesFrom(found);
  return true;
}

bool CreateContext(RenderSurface& surface, int width, int height, int pixelFormat, HWND window) {
  // Size and window are stored before the format check, so they stay set even when the call fails.
  surface.width = width;
  surface.height = height;
  surface.window = window;
  surface.deviceContext = GetDC(window);

  // DescribePixelFormat fills the descriptor that SetPixelFormat requires for the chosen index.
  PIXELFORMATDESCRIPTOR description{};
  if (!DescribePixelFormat(surface.deviceContext, pixelFormat, sizeof description, &description) ||
      !SetPixelFormat(surface.deviceContext, pixelFormat, &description)) {
    ReleaseDC(window, surface.deviceContext);
    surface.deviceContext = nullptr;
    return false;
  }
  surface.renderingContext = wglCreateContext(surface.deviceContext);
  // Later GL work on this surface, such as font lists and textures, goes to this context.
  wglMakeCurrent(surface.deviceContext, surface.renderingContext);

  BITMAPINFO bitmap{};
  bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
  bitmap.bmiHeader.biWidth = width;
  bitmap.bmiHeader.biHeight = height;  // bottom-up, the row order of glReadPixels
  bitmap.bmiHeader.biPlanes = 1;
  // 32 bits with BI_RGB gives 4 bytes per pixel, laid out in the BGRA order that the readback
  // writes: width × height × 4 bytes in all.
  bitmap.bmiHeader.biBitCount = 32;
  bitmap.bmiHeader.biCompression = BI_RGB;
  // The DIB is made against the screen's DC so that PresentFrame can select it into a memory DC
  // compatible with the screen.
  const HDC screen = GetDC(nullptr);
  surface.readbackBitmap =
      CreateDIBSection(screen, &bitmap, DIB_RGB_COLORS, &surface.readbackBits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // True when a context exists, even if the DIB failed; PresentFrame checks the bits before
  // reading.
  return surface.renderingContext != nullptr;
}

void BuildFontLists(RenderSurface& surface) {
  RECT client{};
  GetClientRect(surface.window, &client);
  // A zero-height client area keeps the earlier aspect rather than dividing by zero. A 300 × 600
  // client area gives 0.5.
  if (client.bottom > 0) surface.aspect = static_cast<double>(client.right) / client.bottom;
  wglMakeCurrent(surface.deviceContext, surface.renderingContext);
  // Joint labels are drawn with these lists, base 1000, one per character code 0–254.
  SelectObject(surface.deviceContext, GetStockObject(SYSTEM_FONT));
  wglUseFontBitmapsA(surface.deviceContext, 0, 255, 1000);
  // Pixel rows handed to GL are read byte-packed, with no padding to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glViewport(0, 0, surface.width, surface.height);
}

void ReleaseContext(RenderSurface& surface) {
  // Textures are deleted while this context is still current, before the unbind below.
  if (!surface.textureNames.empty()) {
    glDeleteTextures(static_cast<GLsizei>(surface.textureNames.size()),
                     surface.textureNames.data());
    surface.textureNames.clear();
  }
  wglMakeCurrent(nullptr, nullptr);
  // The window may be gone already (closed from outside), which makes ReleaseDC fail; only a
  // missing handle is worth a box.
  if (surface.renderingContext) {
    wglDeleteContext(surface.renderingContext);
  } else {
    ShowMessageBox(nullptr, "Release HGLRC Failed....", "ERROR", MB_OK);
  }
  if (surface.deviceContext) {
    ReleaseDC(surface.window, surface.deviceContext);
  } else {
    ShowMessageBox(nullptr, "Release HDC Failed....", "ERROR", MB_OK);
  }
  if (surface.readbackBitmap) DeleteObject(surface.readbackBitmap);
  // Back to defaults, so faded is false and a later CreateContext starts from empty.
  surface = RenderSurface{};
}

void PresentFrame(RenderSurface& surface, InputEvent& input, bool translucent) {
  // With nothing changed and nothing forced, the layered window keeps the last image it was given.
  if (!surface.sceneChanged && !input.forceUpdate) return;
  // Returning before the flag is cleared keeps a forced update pending.
  if (!surface.readbackBits) return;
  input.forceUpdate = false;

  // GL reads from the bottom-left corner upward, which matches the bottom-up DIB row for row, and
  // GL_BGRA_EXT matches its byte order.
  glReadPixels(0, 0, surface.width, surface.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
               surface.readbackBits);

  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ previous = SelectObject(memory, surface.readbackBitmap);
  RECT windowRect{};
  GetWindowRect(surface.window, &windowRect);
  // The destination is the window's current top-left, so the window stays where it is while its
  // content is replaced.
  POINT destination{windowRect.left, windowRect.top};
  SIZE size{surface.width, surface.height};
  POINT source{0, 0};
  BLENDFUNCTION blend = WindowBlend(surface, translucent);
  UpdateLayeredWindow(surface.window, screen, &destination, &size, memory, &source, 0, &blend,
                      ULW_ALPHA);
  // The DIB is deselected before the memory DC is deleted; the surface still owns it.
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

void ShowFaded(RenderSurface& surface, bool faded, bool translucent) {
  // Returning on no change means the blend is set once per switch.
  if (surface.faded == faded || !surface.window) return;
  surface.faded = faded;
  BLENDFUNCTION blend = WindowBlend(surface, translucent);
  // A null DC, position, size and source keep the shown image and its place; only the blend
  // changes, so the last readback is shown at the new opacity.
  UpdateLayeredWindow(surface.window, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend,
                      ULW_ALPHA);
}
