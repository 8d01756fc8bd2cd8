#include "render/tga_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <fstream>
#include <utility>

// TgaImage shares TEXTURE's layout, whose bytes read R, G, B, A only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::size_t kHeaderSize = 18;
// A pixel value is held in 32 bits, so deeper pixels have nowhere to go.
constexpr int kMaxValueBytes = 4;

// These scales, rather than 255/31 and 255/63, are what 16-bit textures have always been decoded
// with; they top out at 254, and "fixing" them would shift the colours of every such texture.
constexpr double kFiveBitScale = 8.225799560546875;
constexpr double kSixBitScale = 4.047599792480469;

struct Header {
  int idLength = 0;
  int colourMapType = 0;
  int imageType = 0;
  int colourMapFirst = 0;
  int colourMapLength = 0;
  int colourMapEntryBits = 0;
  int width = 0;
  int height = 0;
  int pixelDepth = 0;
  int alphaBits = 0;
  int origin = 0;
};

std::uint32_t LittleEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

Header ParseHeader(const std::uint8_t* bytes) {
  Header header;
  header.idLength = bytes[0];
  header.colourMapType = bytes[1];
  header.imageType = bytes[2];
  header.colourMapFirst = static_cast<int>(LittleEndian(bytes + 3, 2));
  header.colourMapLength = static_cast<int>(LittleEndian(bytes + 5, 2));
  header.colourMapEntryBits = bytes[7];
  header.width = static_cast<int>(LittleEndian(bytes + 12, 2));
  header.height = static_cast<int>(LittleEndian(bytes + 14, 2));
  header.pixelDepth = bytes[16];
  header.alphaBits = bytes[17] & 0x0F;
  header.origin = (bytes[17] >> 4) & 3;
  return header;
}

bool IsRunLength(int imageType) { return imageType >= 9; }
bool IsGrey(int imageType) { return imageType == 3 || imageType == 11; }

// 0xAARRGGBB from a stored value whose meaning the colour depth gives.
std::uint32_t ToArgb(std::uint32_t value, int colourBits, int alphaBits) {
  const auto channel = [](std::uint32_t bits, double scale) {
    return static_cast<std::uint32_t>(static_cast<int>(bits * scale));
  };
  if (colourBits == 16 && alphaBits != 1) {
    return 0xFF000000u | channel((value >> 11) & 31, kFiveBitScale) << 16 |
           channel((value >> 5) & 63, kSixBitScale) << 8 | channel(value & 31, kFiveBitScale);
  }
  if (colourBits == 15 || colourBits == 16) {
    // The one-bit alpha is ignored: many writers leave it clear on opaque pixels, which would
    // otherwise vanish.
    return 0xFF000000u | channel((value >> 10) & 31, kFiveBitScale) << 16 |
           channel((value >> 5) & 31, kFiveBitScale) << 8 | channel(value & 31, kFiveBitScale);
  }
  if (colourBits == 32) return alphaBits != 0 ? value : (value | 0xFF000000u);
  if (colourBits == 24) return value | 0xFF000000u;
  // Grey and other depths are not converted: their zero alpha byte makes them transparent black,
  // which is how such textures have always looked in the mascot.
  return value;
}

// Truncates each product in double precision, in this order, because that is how the shipped
// textures were premultiplied; the integer (c × A) div 255 differs for a few pairs.
std::uint32_t PremultipliedAbgr(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  const double opacity = alpha / 255.0;
  const auto scale = [opacity](std::uint32_t colour) {
    return static_cast<std::uint32_t>(static_cast<int>(opacity * colour / 255.0 * 255.0));
  };
  return alpha << 24 | scale(argb & 0xFF) << 16 | scale((argb >> 8) & 0xFF) << 8 |
         scale((argb >> 16) & 0xFF);
}

// Reads the stored pixel values in file order. The file may end early: bytes past its end read as
// 0, so a picture cut short keeps what it has and shows a zero value for the rest.
class PixelDecoder {
 public:
  PixelDecoder(const Header& header, std::span<const std::uint8_t> data,
               std::vector<std::uint32_t> colourMap, TgaImage& image)
      : header_(header),
        data_(data),
        colourMap_(std::move(colourMap)),
        image_(image),
        valueBytes_(std::max(1, (header.pixelDepth + 7) / 8)),
        colourBits_(header.colourMapType != 0 ? header.colourMapEntryBits : header.pixelDepth) {}

  bool AtEnd() const { return position_ >= data_.size(); }

  std::uint8_t NextByte() { return AtEnd() ? 0 : data_[position_++]; }

  std::uint32_t NextValue() {
    std::uint32_t value = 0;
    for (int i = 0; i < valueBytes_; ++i) value |= std::uint32_t{NextByte()} << (8 * i);
    return value;
  }

  // The stored pixel a value stands for, premultiplied; none for a colour-map index outside the
  // map.
  std::optional<std::uint32_t> PixelOf(std::uint32_t value) const {
    // Two-byte values are signed; a colour-map index at or above 0x8000 is thus negative and
    // lands outside any map.
    if (valueBytes_ == 2 && (value & 0x8000u)) value |= 0xFFFF0000u;
    const std::int64_t signedValue =
        valueBytes_ == 2 ? std::int64_t{static_cast<std::int32_t>(value)} : std::int64_t{value};
    if (header_.colourMapType != 0) {
      const std::int64_t index = signedValue - header_.colourMapFirst;
      if (index < 0 || index >= static_cast<std::int64_t>(colourMap_.size())) return std::nullopt;
      value = colourMap_[static_cast<std::size_t>(index)];
    }
    return PremultipliedAbgr(ToArgb(value, colourBits_, header_.alphaBits));
  }

  // Reads the next value and places it as pixel number k; false for a bad colour-map index.
  bool PlaceNext(std::size_t k) {
    const std::optional<std::uint32_t> pixel = PixelOf(NextValue());
    if (!pixel) return false;
    Place(k, *pixel);
    return true;
  }

  void Place(std::size_t k, std::uint32_t pixel) {
    const std::size_t width = static_cast<std::size_t>(header_.width);
    const std::size_t height = static_cast<std::size_t>(header_.height);
    std::size_t column = k % width;
    std::size_t row = k / width;
    if (header_.origin & 1) column = width - 1 - column;
    if (header_.origin & 2) row = height - 1 - row;
    image_.pixels[row * width + column] = pixel;
  }

 private:
  const Header& header_;
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  std::vector<std::uint32_t> colourMap_;
  TgaImage& image_;
  int valueBytes_;
  int colourBits_;
};

// Each decoder stops where the file ends and returns how many pixels it read, at most
// pixelCount; none for a bad colour-map index.
std::optional<std::size_t> DecodeUncompressed(PixelDecoder& decoder, std::size_t pixelCount) {
  std::size_t k = 0;
  for (; k < pixelCount && !decoder.AtEnd(); ++k) {
    if (!decoder.PlaceNext(k)) return std::nullopt;
  }
  return k;
}

std::optional<std::size_t> DecodeRunLength(PixelDecoder& decoder, std::size_t pixelCount) {
  std::size_t k = 0;
  while (k < pixelCount && !decoder.AtEnd()) {
    const std::uint8_t packet = decoder.NextByte();
    // A packet reaching past the last pixel is cut there rather than refused: the picture is
    // complete, and the surplus would have nowhere to go.
    const std::size_t count = std::min<std::size_t>((packet & 0x7Fu) + 1u, pixelCount - k);
    if (packet & 0x80u) {
      const std::optional<std::uint32_t> pixel = decoder.PixelOf(decoder.NextValue());
      if (!pixel) return std::nullopt;
      for (std::size_t i = 0; i < count; ++i) decoder.Place(k++, *pixel);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        if (!decoder.PlaceNext(k++)) return std::nullopt;
      }
    }
  }
  return k;
}

}  // namespace

std::optional<TgaImage> ReadTga(std::span<const std::uint8_t> bytes, int requestedBytesPerPixel) {
  if (requestedBytesPerPixel >= 5 || bytes.size() < kHeaderSize) return std::nullopt;
  const Header header = ParseHeader(bytes.data());
  if (header.width == 0 || header.height == 0) return std::nullopt;
  if (header.width > kTgaMaxSide || header.height > kTgaMaxSide) return std::nullopt;
  switch (header.imageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
      break;
    default:
      return std::nullopt;
  }
  if ((header.pixelDepth + 7) / 8 > kMaxValueBytes) return std::nullopt;

  std::span<const std::uint8_t> rest = bytes.subspan(kHeaderSize);
  if (rest.size() < static_cast<std::size_t>(header.idLength)) return std::nullopt;
  rest = rest.subspan(static_cast<std::size_t>(header.idLength));

  std::vector<std::uint32_t> colourMap;
  if (header.colourMapType != 0) {
    if (IsGrey(header.imageType)) return std::nullopt;
    const int entryBits = header.colourMapEntryBits;
    if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) {
      return std::nullopt;
    }
    const int entryBytes = (entryBits + 7) / 8;
    const std::size_t mapBytes =
        static_cast<std::size_t>(header.colourMapLength) * static_cast<std::size_t>(entryBytes);
    if (rest.size() < mapBytes) return std::nullopt;
    colourMap.resize(static_cast<std::size_t>(header.colourMapLength));
    for (std::size_t i = 0; i < colourMap.size(); ++i) {
      colourMap[i] =
          LittleEndian(rest.data() + i * static_cast<std::size_t>(entryBytes), entryBytes);
    }
    rest = rest.subspan(mapBytes);
  }

  const std::size_t pixelCount =
      static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
  TgaImage image;
  image.width = header.width;
  image.height = header.height;
  PixelDecoder decoder(header, rest, std::move(colourMap), image);
  // Every pixel starts as the zero value a file cut short reads as, and the decoder overwrites
  // those the file holds. The size cap alone bounds this allocation, whatever the file's length.
  const std::optional<std::uint32_t> missingPixel = decoder.PixelOf(0);
  image.pixels.assign(pixelCount, missingPixel.value_or(0));
  const std::optional<std::size_t> decoded = IsRunLength(header.imageType)
                                                 ? DecodeRunLength(decoder, pixelCount)
                                                 : DecodeUncompressed(decoder, pixelCount);
  if (!decoded) return std::nullopt;
  // A colour map without an entry for 0 has no colour for the pixels a short file lacks.
  if (*decoded < pixelCount && !missingPixel) return std::nullopt;
  return image;
}

std::optional<TgaImage> ReadTgaFile(const std::string& fileName, int requestedBytesPerPixel) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  // Nothing past the largest image the cap allows is ever read, so a huge file named by mistake
  // costs no more memory than that.
  constexpr std::size_t kMaxSide = kTgaMaxSide;
  constexpr std::size_t kMostUsefulBytes =
      kHeaderSize + 255 + 65535 * 4 + kMaxSide * kMaxSide * (kMaxValueBytes + 1);
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  if (end < 0) return std::nullopt;
  file.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(std::min(static_cast<std::size_t>(end), kMostUsefulBytes));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(file.gcount()) != bytes.size()) return std::nullopt;
  return ReadTga(bytes, requestedBytesPerPixel);
}
