// The monitors as the system reports them, in the portable rectangles window_geometry.h decides
// with.
#pragma once

#include <windows.h>

#include <vector>

#include "viewer/window_geometry.h"

ScreenArea AreaOf(const RECT& rect);

// Every monitor of the desktop with its work area, in the system's order.
std::vector<Monitor> DisplayMonitors();

// The whole monitor that shows most of the area, or the one nearest to it.
ScreenArea MonitorShowing(ScreenArea area);
