/*
 * Sizes the character window from the scene's base size and keeps a saved position on a monitor.
 * PlaceOnMonitors picks the monitor the window overlaps most, then ClampIntoArea converts the
 * position to that monitor's own coordinates so ClampWindowPosition can pull it back inside.
 */
#include "app/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Larger than any display, small enough for the readback bitmap of such a window to be allocated.
constexpr double kMaxWindowSide = 16384;
}  // namespace

PixelSize FillScreenSize(PixelSize base, PixelSize screen) {
  const float scaleX = static_cast<float>(screen.width) / static_cast<float>(base.width);
  const float scaleY = static_cast<float>(screen.height) / static_cast<float>(base.height);
  // Example: base 100x200 on a 1920x1080 screen gives scaleX 19.2 and scaleY 5.4, so the smaller
  // scale wins and the result is 540x1080, touching top and bottom.
  if (scaleY > scaleX) return {screen.width, static_cast<int>(static_cast<float>(base.height) * scaleX)};
  return {static_cast<int>(static_cast<float>(base.width) * scaleY), screen.height};
}

PixelSize ScaledWindowSize(float sizeFactor, PixelSize base, PixelSize screen) {
  if (std::fabs(sizeFactor) < 0.000001f) return FillScreenSize(base, screen);
  const double width = static_cast<double>(static_cast<float>(base.width) * sizeFactor);
  const double height = static_cast<double>(static_cast<float>(base.height) * sizeFactor);
  // The product is checked in double before the int cast, so a huge factor cannot overflow; a NaN
  // fails every comparison and also falls back to the base.
  const bool usable = width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
  if (!usable) return base;
  return {static_cast<int>(width), static_cast<int>(height)};
}

ScreenPoint ClampWindowPosition(ScreenPoint saved, PixelSize window, PixelSize screen) {
  const int x = std::min(saved.x, screen.width - window.width);
  const int y = std::min(saved.y, screen.height - window.height);
  // A window larger than the screen gives a negative limit, which max lifts to 0 so the top-left
  // corner stays visible.
  return {std::max(x, 0), std::max(y, 0)};
}

namespace {

// The length two spans share; 64-bit, since saved positions come from the registry.
std::int64_t SharedLength(std::int64_t start, std::int64_t length, std::int64_t otherStart,
                          std::int64_t otherLength) {
  const std::int64_t end = std::min(start + length, otherStart + otherLength);
  // Example: spans at 10 of length 20 and at 25 of length 100 end at 30 and start at 25, sharing
  // 5; disjoint spans go negative and become 0.
  return std::max<std::int64_t>(0, end - std::max(start, otherStart));
}

std::int64_t OverlapArea(ScreenPoint position, PixelSize window, const ScreenArea& area) {
  return SharedLength(position.x, window.width, area.origin.x, area.size.width) *
         SharedLength(position.y, window.height, area.origin.y, area.size.height);
}

ScreenPoint ClampIntoArea(ScreenPoint saved, PixelSize window, const ScreenArea& area) {
  // The offset is clamped to the int range so the plain int arithmetic in ClampWindowPosition sees
  // a screen that starts at 0.
  const ScreenPoint relative = ClampWindowPosition(
      {static_cast<int>(std::clamp<std::int64_t>(std::int64_t{saved.x} - area.origin.x, INT32_MIN,
                                                 INT32_MAX)),
       static_cast<int>(std::clamp<std::int64_t>(std::int64_t{saved.y} - area.origin.y, INT32_MIN,
                                                 INT32_MAX))},
      window, area.size);
  return {relative.x + area.origin.x, relative.y + area.origin.y};
}

}  // namespace

ScreenPoint PlaceOnMonitors(ScreenPoint saved, PixelSize window,
                            const std::vector<ScreenArea>& monitors, ScreenArea primaryWorkArea) {
  const ScreenArea* best = nullptr;
  std::int64_t bestOverlap = 0;
  for (const ScreenArea& monitor : monitors) {
    const std::int64_t overlap = OverlapArea(saved, window, monitor);
    // The strict comparison keeps the first monitor on a tie, and a window touching no monitor
    // leaves best null, so the primary work area is used.
    if (overlap > bestOverlap) {
      best = &monitor;
      bestOverlap = overlap;
    }
  }
  return ClampIntoArea(saved, window, best ? *best : primaryWorkArea);
}
