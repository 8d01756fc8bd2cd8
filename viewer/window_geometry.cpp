/*
 * Sizes the character window and places it on screen. ScaledWindowSize and FillScreenSize turn the
 * scene's base size and a size factor into pixels, and the DPI helpers scale from the default DPI.
 * PlaceOnMonitors picks the monitor a saved position belongs to and clamps the window into it,
 * with overlaps and gaps measured in 64-bit or double.
 */
#include "viewer/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Larger than any display, small enough for the readback bitmap of such a window to be allocated.
constexpr double kMaxWindowSide = 16384;
}  // namespace

PixelSize FillScreenSize(PixelSize base, PixelSize screen) {
  // The axis with the smaller scale fills the screen and the other keeps the base aspect ratio.
  // Example: base 240×320 on 1024×768 gives scaleX 4.27 and scaleY 2.4, so the result is 576×768.
  const float scaleX = static_cast<float>(screen.width) / static_cast<float>(base.width);
  const float scaleY = static_cast<float>(screen.height) / static_cast<float>(base.height);
  if (scaleY > scaleX) return {screen.width, static_cast<int>(static_cast<float>(base.height) * scaleX)};
  return {static_cast<int>(static_cast<float>(base.width) * scaleY), screen.height};
}

namespace {

int UsableDpi(int dpi) {
  // A DPI that is zero, negative or above ten times the default is taken as the default.
  constexpr int kLargestDpi = 10 * kDefaultDpi;
  return dpi > 0 && dpi <= kLargestDpi ? dpi : kDefaultDpi;
}

}  // namespace

float FactorForDpi(float sizeFactor, int dpi) {
  return sizeFactor * static_cast<float>(UsableDpi(dpi)) / static_cast<float>(kDefaultDpi);
}

int ScaleForDpi(int length, int dpi) {
  const std::int64_t scaled = std::int64_t{length} * UsableDpi(dpi);
  // For positive lengths, adding half the default before the division rounds to the nearest pixel.
  return static_cast<int>((scaled + kDefaultDpi / 2) / kDefaultDpi);
}

PixelSize ScaledWindowSize(float sizeFactor, PixelSize base, PixelSize screen) {
  if (std::fabs(sizeFactor) < 0.000001f) return FillScreenSize(base, screen);
  const double width = static_cast<double>(static_cast<float>(base.width) * sizeFactor);
  const double height = static_cast<double>(static_cast<float>(base.height) * sizeFactor);
  // A factor that is negative, NaN, or makes either side below 1 or above kMaxWindowSide falls
  // back to the base size; factor 100 on a 240 base gives 24000 and is refused.
  const bool usable = width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
  if (!usable) return base;
  return {static_cast<int>(width), static_cast<int>(height)};
}

ScreenPoint ClampWindowPosition(ScreenPoint saved, PixelSize window, PixelSize screen) {
  // The right and bottom edges are pulled onto the screen first, then left and top are raised to
  // 0, so a window larger than the screen lands at 0,0.
  const int x = std::min(saved.x, screen.width - window.width);
  const int y = std::min(saved.y, screen.height - window.height);
  return {std::max(x, 0), std::max(y, 0)};
}

namespace {

// The length two spans share; 64-bit, since saved positions come from the registry.
std::int64_t SharedLength(std::int64_t start, std::int64_t length, std::int64_t otherStart,
                          std::int64_t otherLength) {
  const std::int64_t end = std::min(start + length, otherStart + otherLength);
  return std::max<std::int64_t>(0, end - std::max(start, otherStart));
}

std::int64_t OverlapArea(ScreenPoint position, PixelSize window, const ScreenArea& area) {
  return SharedLength(position.x, window.width, area.origin.x, area.size.width) *
         SharedLength(position.y, window.height, area.origin.y, area.size.height);
}

ScreenPoint ClampIntoArea(ScreenPoint saved, PixelSize window, const ScreenArea& area) {
  const ScreenPoint relative = ClampWindowPosition(
      {static_cast<int>(std::clamp<std::int64_t>(std::int64_t{saved.x} - area.origin.x, INT32_MIN,
                                                 INT32_MAX)),
       static_cast<int>(std::clamp<std::int64_t>(std::int64_t{saved.y} - area.origin.y, INT32_MIN,
                                                 INT32_MAX))},
      window, area.size);
  return {relative.x + area.origin.x, relative.y + area.origin.y};
}

// How far apart two spans are along one axis; 0 where they meet or share a part.
std::int64_t Gap(std::int64_t start, std::int64_t length, std::int64_t otherStart,
                 std::int64_t otherLength) {
  return std::max<std::int64_t>({0, otherStart - (start + length), start - (otherStart + otherLength)});
}

// The squared distance between the window and the area, 0 where they touch or overlap; in double,
// since the gaps of positions from the registry squared would overflow 64 bits.
double SquaredDistance(ScreenPoint position, PixelSize window, const ScreenArea& area) {
  const auto x = static_cast<double>(Gap(position.x, window.width, area.origin.x, area.size.width));
  const auto y =
      static_cast<double>(Gap(position.y, window.height, area.origin.y, area.size.height));
  return x * x + y * y;
}

}  // namespace

const Monitor* MonitorFor(ScreenPoint position, PixelSize window,
                          const std::vector<Monitor>& monitors) {
  const Monitor* best = nullptr;
  std::int64_t bestOverlap = 0;
  for (const Monitor& monitor : monitors) {
    const std::int64_t overlap = OverlapArea(position, window, monitor.area);
    // Because the test is strictly greater, the first of equally overlapped monitors wins, and a
    // window overlapping none leaves best null.
    if (overlap > bestOverlap) {
      best = &monitor;
      bestOverlap = overlap;
    }
  }
  if (best) return best;
  // This is the nearest monitor by edge distance, the first of equal ones; an empty list gives
  // null.
  const auto nearest = std::min_element(
      monitors.begin(), monitors.end(), [&](const Monitor& one, const Monitor& other) {
        return SquaredDistance(position, window, one.area) <
               SquaredDistance(position, window, other.area);
      });
  return nearest == monitors.end() ? nullptr : &*nearest;
}

ScreenPoint PlaceOnMonitors(ScreenPoint saved, PixelSize window,
                            const std::vector<Monitor>& monitors) {
  const Monitor* monitor = MonitorFor(saved, window, monitors);
  if (!monitor) return saved;
  // A window still partly on its monitor is clamped into the full monitor area; one that was on no
  // monitor is brought into the work area instead.
  const bool shown = OverlapArea(saved, window, monitor->area) > 0;
  return ClampIntoArea(saved, window, shown ? monitor->area : monitor->workArea);
}
