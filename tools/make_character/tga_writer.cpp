/*
 * Builds a TGA byte stream in memory: an 18-byte header from PutHeader, a 24-bit palette when
 * there is one, then the pixels, either raw or through the shared run-length packer. EncodeTga
 * checks the size limits and picks the layout. The colour-mapped path collects its palette before
 * writing anything, because the header holds the palette length. Colours are written blue, green,
 * red, with alpha after them in the 32-bit layout.
 */
#include "tools/make_character/tga_writer.h"

#include <map>
#include <tuple>

namespace {

constexpr std::uint8_t kColourMapped = 1;
constexpr std::uint8_t kTrueColour = 2;
// True colour becomes type 10 and colour-mapped becomes type 9.
constexpr std::uint8_t kRunLength = 8;  // added to the image type
// Bit 5 of the descriptor puts row 0 at the top; the low four bits give the alpha bits, 8 in the
// 32-bit layout.
constexpr std::uint8_t kTopOrigin = 0x20;
// A packet header keeps count − 1 in 7 bits, so one packet covers at most 128 values.
constexpr std::size_t kMaxPacket = 128;

// Low byte first: 300 is written as 0x2C, 0x01.
void PutShort(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

struct Header {
  std::uint8_t imageType = 0;
  int mapLength = 0;          // palette entries, 24 bits each
  std::uint8_t pixelBits = 0;
  std::uint8_t descriptor = 0;
};

void PutHeader(std::vector<std::uint8_t>& out, const Header& header, const Image& image) {
  out.push_back(0);                                 // no image id
  out.push_back(header.mapLength > 0 ? 1 : 0);      // colour map present
  out.push_back(header.imageType);
  PutShort(out, 0);                                 // first palette entry
  PutShort(out, header.mapLength);
  out.push_back(header.mapLength > 0 ? 24 : 0);     // palette entry bits
  PutShort(out, 0);                                 // x origin
  PutShort(out, 0);                                 // y origin
  PutShort(out, image.width);
  PutShort(out, image.height);
  out.push_back(header.pixelBits);
  out.push_back(header.descriptor);
}

// The image's pixels in file order: rows from the top or from the bottom.
std::vector<Pixel> RowsInOrder(const Image& image, bool fromTop) {
  std::vector<Pixel> pixels;
  pixels.reserve(image.pixels.size());
  for (int row = 0; row < image.height; ++row) {
    // Bottom-up order with height 3 reads image rows 2, 1, 0.
    const int y = fromTop ? row : image.height - 1 - row;
    for (int x = 0; x < image.width; ++x) pixels.push_back(image.At(x, y));
  }
  return pixels;
}

// Packets of up to 128 values within one row: a run of equal values as one repeated value, the
// rest as raw values. putValue writes one value's bytes.
template <typename Value, typename PutValue>
void PutRunLength(std::vector<std::uint8_t>& out, const std::vector<Value>& values, int rowLength,
                  PutValue putValue) {
  // Packets never cross a row; the loop expects values.size() to be a whole number of rows.
  for (std::size_t rowStart = 0; rowStart < values.size(); rowStart += rowLength) {
    const std::size_t rowEnd = rowStart + rowLength;
    std::size_t i = rowStart;
    while (i < rowEnd) {
      std::size_t run = 1;
      while (i + run < rowEnd && run < kMaxPacket && values[i + run] == values[i]) ++run;
      if (run >= 2) {
        // The high bit marks a repeat: five equal values become 0x84 followed by the value once.
        out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
        putValue(values[i]);
        i += run;
        continue;
      }
      // Raw values up to the next pair of equal ones.
      std::size_t raw = 1;
      // A raw packet stops before a pair of equal values so that the pair can start a run: A B C C
      // becomes 0x01 A B, then 0x81 C.
      while (i + raw < rowEnd && raw < kMaxPacket &&
             !(i + raw + 1 < rowEnd && values[i + raw] == values[i + raw + 1])) {
        ++raw;
      }
      // High bit clear: raw values follow, count − 1 in the low bits.
      out.push_back(static_cast<std::uint8_t>(raw - 1));
      for (std::size_t k = 0; k < raw; ++k) putValue(values[i + k]);
      i += raw;
    }
  }
}

void PutBgr(std::vector<std::uint8_t>& out, const Pixel& pixel) {
  out.push_back(pixel.b);
  out.push_back(pixel.g);
  out.push_back(pixel.r);
}

TgaEncoding Refused(std::string error) { return {{}, std::move(error)}; }

TgaEncoding EncodeColourMapped(const Image& image) {
  // try_emplace keeps the first index a colour got, so the palette lists colours in order of first
  // appearance.
  std::map<std::tuple<int, int, int>, int> paletteIndex;
  std::vector<Pixel> palette;
  for (const Pixel& pixel : image.pixels) {
    if (pixel.a != 255) return Refused("a colour-mapped image holds opaque pixels only");
    const auto [entry, added] =
        paletteIndex.try_emplace({pixel.r, pixel.g, pixel.b}, static_cast<int>(palette.size()));
    if (added) palette.push_back(pixel);
  }
  // Checked only after every pixel has been scanned, so the message gives the full colour count.
  if (palette.size() > 256) {
    return Refused("the image has " + std::to_string(palette.size()) +
                   " colours, more than a palette of 256 holds");
  }
  TgaEncoding encoding;
  std::vector<std::uint8_t>& out = encoding.bytes;
  // 8-bit indices, descriptor 0: rows from the bottom with no alpha bits.
  PutHeader(out, {kColourMapped + kRunLength, static_cast<int>(palette.size()), 8, 0}, image);
  for (const Pixel& entry : palette) PutBgr(out, entry);
  std::vector<std::uint8_t> indices;
  for (const Pixel& pixel : RowsInOrder(image, /*fromTop=*/false)) {
    // at always finds the colour, since the scan above added every pixel's colour.
    indices.push_back(static_cast<std::uint8_t>(paletteIndex.at({pixel.r, pixel.g, pixel.b})));
  }
  PutRunLength(out, indices, image.width, [&](std::uint8_t index) { out.push_back(index); });
  return encoding;
}

}  // namespace

TgaEncoding EncodeTga(const Image& image, TgaLayout layout) {
  constexpr int kMaxSide = 65535;
  // The header stores each side in 16 bits.
  if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) {
    return Refused("a TGA image is 1 to 65535 pixels on each side");
  }
  TgaEncoding encoding;
  std::vector<std::uint8_t>& out = encoding.bytes;
  switch (layout) {
    case TgaLayout::TrueColour24:
      PutHeader(out, {kTrueColour, 0, 24, 0}, image);
      for (const Pixel& pixel : RowsInOrder(image, /*fromTop=*/false)) PutBgr(out, pixel);
      return encoding;
    case TgaLayout::TrueColour32Rle:
      PutHeader(out, {kTrueColour + kRunLength, 0, 32, kTopOrigin | 8}, image);
      PutRunLength(out, RowsInOrder(image, /*fromTop=*/true), image.width, [&](const Pixel& p) {
        PutBgr(out, p);
        out.push_back(p.a);
      });
      return encoding;
    case TgaLayout::ColourMapped8Rle:
      return EncodeColourMapped(image);
  }
  // Reached only by a value outside the enum's three named layouts.
  return Refused("unknown layout");
}
