#include "app/display_mode_win32.h"

#include <windows.h>

#include "app/screen_info.h"

void EnterFullScreen(const ScreenInfo& screen) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  const HDC screenContext = GetDC(nullptr);
  mode.dmBitsPerPel = static_cast<DWORD>(GetDeviceCaps(screenContext, BITSPIXEL));
  ReleaseDC(nullptr, screenContext);
  mode.dmPelsWidth = static_cast<DWORD>(screen.windowWidth);
  mode.dmPelsHeight = static_cast<DWORD>(screen.windowHeight);
  if (ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL) {
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
  }
}

void LeaveFullScreen() { ChangeDisplaySettingsA(nullptr, 0); }
