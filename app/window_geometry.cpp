#include "app/window_geometry.h"

#include <algorithm>
#include <cmath>

namespace {
// Larger than any display, small enough for the readback bitmap of such a window to be allocated.
constexpr double kMaxWindowSide = 16384;
}  // namespace

PixelSize FillScreenSize(PixelSize base, PixelSize screen) {
  const float scaleX = static_cast<float>(screen.width) / static_cast<float>(base.width);
  const float scaleY = static_cast<float>(screen.height) / static_cast<float>(base.height);
  if (scaleY > scaleX) return {screen.width, static_cast<int>(static_cast<float>(base.height) * scaleX)};
  return {static_cast<int>(static_cast<float>(base.width) * scaleY), screen.height};
}

PixelSize ScaledWindowSize(float sizeFactor, PixelSize base, PixelSize screen) {
  if (std::fabs(sizeFactor) < 0.000001f) return FillScreenSize(base, screen);
  const double width = static_cast<double>(static_cast<float>(base.width) * sizeFactor);
  const double height = static_cast<double>(static_cast<float>(base.height) * sizeFactor);
  const bool usable = width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
  if (!usable) return base;
  return {static_cast<int>(width), static_cast<int>(height)};
}

ScreenPoint ClampWindowPosition(ScreenPoint saved, PixelSize window, PixelSize screen) {
  const int x = std::min(saved.x, screen.width - window.width);
  const int y = std::min(saved.y, screen.height - window.height);
  return {std::max(x, 0), std::max(y, 0)};
}
