// Encodes a painted image as a Truevision TGA file in one of the layouts the program's texture
// reader takes, so that a character's textures exercise more than one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/make_character/image_painter.h"

enum class TgaLayout {
  TrueColour24,      // uncompressed, no alpha, rows from the bottom
  TrueColour32Rle,   // run-length encoded, 8 alpha bits, rows from the top
  ColourMapped8Rle,  // run-length encoded indices into a 24-bit palette, rows from the bottom
};

struct TgaEncoding {
  std::vector<std::uint8_t> bytes;  // empty when refused
  std::string error;                // why the image does not fit the layout
};

// Refuses an image of no pixels or a side above 65535; a colour-mapped image of more than 256
// colours, or with pixels that are not opaque.
TgaEncoding EncodeTga(const Image& image, TgaLayout layout);
