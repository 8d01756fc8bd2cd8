// The scale of a monitor and of a window, in dots per inch (96 is 100%), for a program that
// declares itself aware of each monitor's scale. Windows before 8.1 has no scale per monitor and
// Windows before 10 none per window: there the one system scale is used.
#pragma once

#include <windows.h>

#include "viewer/window_geometry.h"

// The monitor nearest to the point.
int DpiOfMonitorAt(ScreenPoint point);

int DpiOfWindow(HWND window);
