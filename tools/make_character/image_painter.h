// A small procedural painter for texture images: an RGBA picture, row 0 at the top, and the
// strokes a character's textures need (fills, antialiased ellipses and lines). The
// image owns its pixels; painting blends over what is there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Colour components from 0 to 1, not premultiplied.
struct Colour {
  double r = 0.0, g = 0.0, b = 0.0, a = 1.0;

  Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// Bytes as stored, not premultiplied.
struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

struct Image {
  Image(int imageWidth, int imageHeight, Colour fill);

  Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row from the top
};

Pixel ToPixel(const Colour& colour);

// Paints colour over every pixel as far as inside(x, y) covers it; coverage is sampled 4 × 4
// times a pixel, at pixel coordinates (the top left corner of the image is (0, 0)).
void PaintShape(Image& image, const std::function<bool(double x, double y)>& inside,
                const Colour& colour);

// Shapes for PaintShape.
std::function<bool(double, double)> EllipseShape(double centreX, double centreY, double radiusX,
                                                 double radiusY, double turnRadians = 0.0);
// The points within halfWidth of the curve point(t), t from 0 to 1, sampled in `steps` pieces.
std::function<bool(double, double)> StrokeShape(
    const std::function<std::pair<double, double>(double t)>& point, double halfWidth,
    int steps = 48);
