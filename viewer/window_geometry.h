// Where the character window goes and how large it is: the scale of the scene's base size, the
// fill-screen size, and the saved position kept inside the screen.
#pragma once

#include <vector>

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The largest size of the base's proportions that fits the screen, touching two of its edges.
PixelSize FillScreenSize(PixelSize base, PixelSize screen);

// Dots per inch at 100%: the scale the scene's sizes are given in.
inline constexpr int kDefaultDpi = 96;

// The size factor for a monitor's scale: the window keeps its physical size at any scale. Filling
// the screen (a factor of 0) stays so, and a scale nobody sets (none, or above 1000%, a bad value
// from a driver) counts as 100%.
float FactorForDpi(float sizeFactor, int dpi);

// A length given at 100% at the monitor's scale, rounded to the nearest pixel; the same bad
// scales count as 100%.
int ScaleForDpi(int length, int dpi);

// The window size for a scale factor, truncated; a factor of 0 fills the screen. A factor that
// gives no window or one larger than any display (a bad registry value) falls back to the base.
PixelSize ScaledWindowSize(float sizeFactor, PixelSize base, PixelSize screen);

// The saved position moved so that the window's top-left part is on the screen.
ScreenPoint ClampWindowPosition(ScreenPoint saved, PixelSize window, PixelSize screen);

// A rectangle of the desktop, such as a monitor or its work area; right and bottom exclusive.
struct ScreenArea {
  ScreenPoint origin;
  PixelSize size;
};

// A monitor: the whole of it, and its work area, the part the taskbar leaves free.
struct Monitor {
  ScreenArea area;
  ScreenArea workArea;
};

// The monitor a window there belongs to: the one that shows most of it, else, where none shows
// any of it, the one nearest to it. Null only when there are no monitors.
const Monitor* MonitorFor(ScreenPoint position, PixelSize window,
                          const std::vector<Monitor>& monitors);

// The saved position kept inside the monitor that shows most of the window there; when no
// monitor shows any of it (one unplugged, a resolution lowered since the save), inside the work
// area of the monitor nearest to it instead. With no monitors known it stays as saved.
ScreenPoint PlaceOnMonitors(ScreenPoint saved, PixelSize window,
                            const std::vector<Monitor>& monitors);
