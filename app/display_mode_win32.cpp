#include "app/display_mode_win32.h"

#include <string>

#include "viewer/screen_info.h"

namespace {

// The display device showing most of the window, such as \\.\DISPLAY2; empty for the primary.
std::wstring DisplayDeviceOf(HWND window) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info)) return {};
  return info.szDevice;
}

}  // namespace

void EnterFullScreen(const ScreenInfo& screen, HWND window) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  const HDC screenContext = GetDC(nullptr);
  mode.dmBitsPerPel = static_cast<DWORD>(GetDeviceCaps(screenContext, BITSPIXEL));
  ReleaseDC(nullptr, screenContext);
  mode.dmPelsWidth = static_cast<DWORD>(screen.windowWidth);
  mode.dmPelsHeight = static_cast<DWORD>(screen.windowHeight);
  const std::wstring device = DisplayDeviceOf(window);
  const wchar_t* name = device.empty() ? nullptr : device.c_str();
  if (ChangeDisplaySettingsExW(name, &mode, nullptr, CDS_TEST, nullptr) == DISP_CHANGE_SUCCESSFUL) {
    ChangeDisplaySettingsExW(name, &mode, nullptr, CDS_FULLSCREEN, nullptr);
  }
}

// Every display back to the mode stored in the registry.
void LeaveFullScreen() { ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); }
