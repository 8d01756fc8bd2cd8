/*
 * Turns Win32 RECTs into origin-and-size ScreenAreas and asks the system for its monitors: all of
 * them through an enumeration callback, or the one showing a given area.
 */
#include "win32/monitors_win32.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM monitors) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(handle, &info)) {
    // The LPARAM carries the vector that DisplayMonitors passed in. A monitor whose info cannot be
    // read is skipped, and returning TRUE keeps the enumeration going.
    reinterpret_cast<std::vector<Monitor>*>(monitors)->push_back(
        {AreaOf(info.rcMonitor), AreaOf(info.rcWork)});
  }
  return TRUE;
}

}  // namespace

ScreenArea AreaOf(const RECT& rect) {
  return {{rect.left, rect.top}, {rect.right - rect.left, rect.bottom - rect.top}};
}

std::vector<Monitor> DisplayMonitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

ScreenArea MonitorShowing(ScreenArea area) {
  const RECT rect{area.origin.x, area.origin.y, area.origin.x + area.size.width,
                  area.origin.y + area.size.height};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info)) {
    // If the lookup fails, the primary screen's size is used at the origin.
    return {{0, 0}, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
  }
  return AreaOf(info.rcMonitor);
}
