// Where the character window goes and how large it is: the scale of the scene's base size, the
// fill-screen size, and the saved position kept inside the screen.
#pragma once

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

// The window size for a scale factor, truncated; a factor of 0 fills the screen. A factor that
// gives no window or one larger than any display (a bad registry value) falls back to the base.
PixelSize ScaledWindowSize(float sizeFactor, PixelSize base, PixelSize screen);

// The saved position moved so that the window's top-left part is on the screen.
ScreenPoint ClampWindowPosition(ScreenPoint saved, PixelSize window, PixelSize screen);
