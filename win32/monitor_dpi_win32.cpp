/*
 * Finds the DPI of a monitor or a window through system functions looked up at run time. When a
 * function is absent or fails, it falls back to the screen's LOGPIXELSY.
 */
#include "win32/monitor_dpi_win32.h"

namespace {

// GetDpiForMonitor's MDT_EFFECTIVE_DPI: the scale the user chose for the monitor.
constexpr int kEffectiveDpi = 0;

using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using DpiForWindow = UINT(WINAPI*)(HWND);

// Looked up at run time, so that the program still starts on systems without them.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  // The module is never freed, so the returned function pointer stays usable for the rest of the
  // process.
  const HMODULE module = LoadLibraryW(library);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDefaultDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

int DpiOfMonitorAt(ScreenPoint point) {
  // Being static, the lookup runs once, on the first call, and its result is reused by every later
  // call.
  static const auto dpiForMonitor = SystemFunction<DpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
  UINT dpiX = 0;
  UINT dpiY = 0;
  if (dpiForMonitor &&
      SUCCEEDED(dpiForMonitor(MonitorFromPoint({point.x, point.y}, MONITOR_DEFAULTTONEAREST),
                              kEffectiveDpi, &dpiX, &dpiY))) {
    return static_cast<int>(dpiY);
  }
  return SystemDpi();
}

int DpiOfWindow(HWND window) {
  static const auto dpiForWindow = SystemFunction<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
  if (dpiForWindow && window) {
    // GetDpiForWindow gives 0 for an invalid window, and that falls through to the system DPI.
    if (const UINT dpi = dpiForWindow(window)) return static_cast<int>(dpi);
  }
  return SystemDpi();
}
