/*
 * Paints texture images by testing a shape's inside predicate on a 4 × 4 grid of points within
 * each pixel and blending the colour over the pixel in proportion to the points that fall inside.
 * Shapes are predicates built once: EllipseShape closes over a turned ellipse, StrokeShape over a
 * polyline of sampled curve points. Colours are held as doubles from 0 to 1 and are rounded to
 * bytes only when stored, so each paint reads the pixel back, blends it and writes it again.
 */
#include "tools/make_character/image_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Clamps before scaling so out-of-range colours saturate instead of wrapping in the cast; lround
// rounds halves up, so 0.5 gives 128.
std::uint8_t ToByte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

Colour FromPixel(const Pixel& pixel) {
  return {pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0, pixel.a / 255.0};
}

// Straight-alpha "over".
Colour Over(const Colour& top, const Colour& bottom) {
  // This is the alpha of straight-alpha over, and each channel is the alpha-weighted mix divided
  // by it. For example, red at alpha 0.5 over opaque blue gives alpha 1, r 0.5, b 0.5.
  const double alpha = top.a + bottom.a * (1.0 - top.a);
  // When both colours are fully transparent, the result is transparent black, which also keeps the
  // mix from dividing by zero.
  if (alpha <= 0.0) return {0, 0, 0, 0};
  const auto mix = [&](double t, double b) {
    return (t * top.a + b * bottom.a * (1.0 - top.a)) / alpha;
  };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), alpha};
}

}  // namespace

Image::Image(int imageWidth, int imageHeight, Colour fill)
    : width(imageWidth),
      height(imageHeight),
      pixels(static_cast<std::size_t>(imageWidth) * imageHeight, ToPixel(fill)) {}

Pixel ToPixel(const Colour& colour) {
  return {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)};
}

void PaintShape(Image& image, const std::function<bool(double x, double y)>& inside,
                const Colour& colour) {
  constexpr int kSamples = 4;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // The samples sit at the centres of a 4 × 4 sub-grid, at offsets 0.125, 0.375, 0.625 and
          // 0.875 in each direction.
          covered += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
        }
      }
      // If no sample falls inside, the pixel keeps its bytes untouched.
      if (covered == 0) continue;
      // Coverage scales the colour's own alpha: 6 of 16 samples with alpha 1 blend at 0.375.
      const double coverage = static_cast<double>(covered) / (kSamples * kSamples);
      Pixel& pixel = image.At(x, y);
      pixel = ToPixel(Over(colour.WithAlpha(colour.a * coverage), FromPixel(pixel)));
    }
  }
}

std::function<bool(double, double)> EllipseShape(double centreX, double centreY, double radiusX,
                                                 double radiusY, double turnRadians) {
  // Rotating each offset by the turn into the ellipse's own axes lets one unit-circle test serve
  // any turned ellipse.
  const double c = std::cos(turnRadians), s = std::sin(turnRadians);
  return [=](double x, double y) {
    const double dx = x - centreX, dy = y - centreY;
    const double along = (dx * c + dy * s) / radiusX;
    const double across = (-dx * s + dy * c) / radiusY;
    return along * along + across * across <= 1.0;
  };
}

std::function<bool(double, double)> StrokeShape(
    const std::function<std::pair<double, double>(double t)>& point, double halfWidth,
    int steps) {
  std::vector<std::pair<double, double>> samples;
  // The curve is sampled once here, at steps + 1 points (t = 0, 1/steps, …, 1), not at every test.
  for (int i = 0; i <= steps; ++i) samples.push_back(point(static_cast<double>(i) / steps));
  return [samples = std::move(samples), halfWidth](double x, double y) {
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
      const auto [ax, ay] = samples[i];
      const auto [bx, by] = samples[i + 1];
      const double ex = bx - ax, ey = by - ay;
      const double lengthSquared = ex * ex + ey * ey;
      // Projects the point onto the segment, clamped to its ends, so the distance is to the
      // segment's nearest point; a zero-length segment measures from its start.
      const double t =
          lengthSquared > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / lengthSquared, 0.0, 1.0)
                            : 0.0;
      const double dx = x - (ax + ex * t), dy = y - (ay + ey * t);
      if (dx * dx + dy * dy <= halfWidth * halfWidth) return true;
    }
    return false;
  };
}
