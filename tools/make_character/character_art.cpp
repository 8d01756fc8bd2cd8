// The default character's textures, painted: the face (skin and blush), the face parts (an eye
// with its highlights, and the eyelid of a closed eye), the dress's polka dots, and the hatched
// blush embedded in the scene file.
#include <cmath>

#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

constexpr Colour kSkin{1.0, 0.86, 0.77};
constexpr Colour kLash{0.22, 0.12, 0.12};

// The head's texture covers it all around: x follows the azimuth (the front in the middle), y
// the polar angle from the crown.
Image PaintFace() {
  constexpr int kWidth = 256, kHeight = 128;
  Image face(kWidth, kHeight, kSkin);
  const auto x = [](double azimuth) { return (azimuth + kPi) / (2 * kPi) * kWidth; };
  const auto y = [](double polar) { return polar / kPi * kHeight; };
  for (const double side : {1.0, -1.0}) {
    for (int ring = 0; ring < 4; ++ring) {
      const double grow = 1.0 + 0.25 * ring;
      PaintShape(face, EllipseShape(x(side * 0.64), y(1.97), 8.5 * grow, 3.6 * grow),
                 {1.0, 0.55, 0.6, 0.22});
    }
  }
  PaintShape(face, EllipseShape(x(0.0), y(1.9), 1.3, 0.8), {0.93, 0.66, 0.6, 0.8});
  return face;
}

// An arc of the ellipse about (cx, cy) from one angle to another (radians, y down).
std::function<std::pair<double, double>(double)> Arc(double cx, double cy, double rx, double ry,
                                                     double from, double to) {
  return [=](double t) {
    const double angle = from + (to - from) * t;
    return std::pair{cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
  };
}

void PaintEye(Image& image, double left) {
  const double cx = left + 32, cy = 35;
  PaintShape(image, EllipseShape(cx, cy, 23, 24), {1.0, 1.0, 1.0, 1.0});
  // The iris, dark above and clear below, with the pupil.
  const auto iris = EllipseShape(cx + 1, cy + 2, 17.5, 21);
  for (int band = 0; band < 8; ++band) {
    const double t = band / 7.0;
    const double top = cy - 19 + band * 5.0;
    PaintShape(image, [&](double px, double py) { return iris(px, py) && py >= top; },
               {0.16 + 0.14 * t, 0.22 + 0.36 * t, 0.42 + 0.3 * t, 1.0});
  }
  PaintShape(image, EllipseShape(cx + 1, cy + 3, 8.5, 11), {0.08, 0.08, 0.18, 1.0});
  // Highlights: a big one up and in, a small one down and out, a sparkle.
  PaintShape(image, EllipseShape(cx - 7, cy - 8, 6.5, 7), {1, 1, 1, 1});
  PaintShape(image, EllipseShape(cx + 8, cy + 11, 3.2, 3.2), {1, 1, 1, 0.95});
  PaintShape(image, EllipseShape(cx + 9, cy - 9, 2.0, 2.0), {1, 1, 1, 0.9});
  // The upper lash, thick, with a flick at the outer corner (the cell's right), and a fine
  // lower one.
  PaintShape(image, StrokeShape(Arc(cx, cy + 2, 24, 25, kPi * 1.08, kPi * 1.95), 3.4), kLash);
  PaintShape(image, StrokeShape([=](double t) {
               return std::pair{cx + 21 + 8 * t, cy - 8 - 6 * t + 4 * t * t};
             }, 2.4),
             kLash);
  PaintShape(image, StrokeShape(Arc(cx, cy - 1, 18, 24, kPi * 0.3, kPi * 0.7), 1.0),
             kLash.WithAlpha(0.6));
}

// Opaque skin over the whole cell, the face's own colour, with the curve of a shut eye. A
// see-through edge would let the desktop show through the face: the program blends the
// window's alpha too.
void PaintClosedLid(Image& image, double left) {
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) image.At(static_cast<int>(left) + x, y) = ToPixel(kSkin);
  }
  const double cx = left + 32;
  PaintShape(image, StrokeShape(Arc(cx, 30, 22, 12, kPi * 0.12, kPi * 0.88), 2.6), kLash);
  PaintShape(image, StrokeShape([=](double t) {
               return std::pair{cx + 19 + 7 * t, 36 - 2 * t};
             }, 1.6),
             kLash);
}

Image PaintFaceParts() {
  Image parts(128, 64, kSkin.WithAlpha(0.0));
  PaintEye(parts, 0);
  PaintClosedLid(parts, 64);
  return parts;
}

// Mint with white polka dots, seamless so that it repeats around the dress.
Image PaintDress() {
  Image dress(64, 64, {0.5, 0.79, 0.8, 1.0});
  for (const auto& [x, y] : {std::pair{16.0, 16.0}, std::pair{48.0, 48.0}}) {
    PaintShape(dress, EllipseShape(x, y, 6.0, 6.0), {1.0, 0.99, 0.96, 1.0});
  }
  return dress;
}

}  // namespace

std::vector<TextureFile> PaintTextureFiles() {
  std::vector<TextureFile> files;
  files.push_back({kFaceTexture, PaintFace(), TgaLayout::TrueColour24});
  files.push_back({kFacePartsTexture, PaintFaceParts(), TgaLayout::TrueColour32Rle});
  files.push_back({kDressTexture, PaintDress(), TgaLayout::ColourMapped8Rle});
  return files;
}

std::unique_ptr<TEXTURE> PaintEmbeddedBlush() {
  constexpr Colour kPink{0.95, 0.42, 0.5};
  Image lines(32, 16, kPink.WithAlpha(0.0));
  for (int stroke = 0; stroke < 4; ++stroke) {
    const double x = 7 + stroke * 6.0;
    PaintShape(lines, StrokeShape([=](double t) {
                 return std::pair{x + 3 - 6 * t, 3 + 10 * t};
               }, 1.1),
               kPink);
  }
  auto texture = std::make_unique<TEXTURE>();
  texture->name = kBlushTexture;
  texture->width = lines.width;
  texture->height = lines.height;
  // Rows from texture coordinate v = 0, the bottom of the picture; R, G, B, A in memory order.
  for (int row = lines.height - 1; row >= 0; --row) {
    for (int column = 0; column < lines.width; ++column) {
      const Pixel& p = lines.At(column, row);
      texture->pixels.push_back(static_cast<std::uint32_t>(p.r) |
                                static_cast<std::uint32_t>(p.g) << 8 |
                                static_cast<std::uint32_t>(p.b) << 16 |
                                static_cast<std::uint32_t>(p.a) << 24);
    }
  }
  return texture;
}

}  // namespace character
