/*
 * Resolves each texture name to pixels and resamples them for upload. FindTextureImage tries a TGA
 * file by base name, then the model's embedded record, then a TGA file at the full name, and may
 * move file pixels into that record. ScaleImage builds a box-filtered copy: FootprintOf gives each
 * output pixel's span in source pixels along one axis, ForEachCovered walks that span with
 * wrap-around, and the product of the row and column shares weights each source pixel's four byte
 * channels.
 */
#include "render/texture_images.h"

#include <array>
#include <cmath>
#include <utility>

#include "scene/character_model.h"

namespace {

constexpr int kRequestedBytesPerPixel = 4;

// A record counts as holding an image only when its pixel count matches width × height exactly; an
// empty or mismatched record falls through to the file at the full name.
bool HasPixels(const TEXTURE& texture) {
  return texture.width > 0 && texture.height > 0 &&
         texture.pixels.size() ==
             static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
}

ImageView ViewOf(const TEXTURE& texture) {
  return {texture.width, texture.height, texture.pixels};
}

ImageView ViewOf(const TgaImage& image) { return {image.width, image.height, image.pixels}; }

// The source pixels an output pixel's footprint [low, high) covers along one axis: which ones,
// wrapped round the edge, and how much of each.
struct Footprint {
  double low = 0.0;
  double high = 0.0;
};

// Example, growing 3 source pixels to 4: step is 0.75, and output 0 centres at 0.375 and spans
// [-0.125, 0.875). Shrinking 4 to 2 gives step 2, and output 0 spans [0, 2).
Footprint FootprintOf(std::int32_t output, std::int32_t sourceSize, std::int32_t outputSize) {
  const double step = static_cast<double>(sourceSize) / outputSize;
  const double middle = step * (output + 0.5);
  // Shrinking averages everything the output pixel covers; growing blends the one source pixel
  // around its centre with its neighbours.
  const double halfWidth = sourceSize > outputSize ? step / 2.0 : 0.5;
  return {middle - halfWidth, middle + halfWidth};
}

// Walks the span one unit cell at a time, clipping the first and last cells to the span's ends.
// For [-0.125, 0.875) with size 3, it visits index 2 with share 0.125 (the cell at -1, wrapped)
// and then index 0 with share 0.875.
template <typename Visit>
void ForEachCovered(const Footprint& footprint, std::int32_t size, Visit visit) {
  double position = footprint.low;
  double whole = std::floor(position);
  while (position < footprint.high) {
    const double next = whole + 1.0;
    const double share = (footprint.high < next ? footprint.high : next) - position;
    // The C++ remainder keeps the dividend's sign, so -1 % 3 is -1; the next line adds size to
    // bring it back into range.
    const auto index = static_cast<std::int32_t>(whole) % size;
    visit(index < 0 ? index + size : index, share);
    whole = next;
    position = next;
  }
}

std::uint32_t Channel(std::uint32_t pixel, int channel) { return (pixel >> (8 * channel)) & 0xFF; }

}  // namespace

std::string_view TextureFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string_view::npos || slash == 0) return name;
  return name.substr(slash + 1);
}

std::optional<ImageView> FindTextureImage(CharacterModel& model, const std::string& name,
                                          std::optional<TgaImage>& fileImage) {
  // The result is kept in the caller's fileImage rather than a local, because the returned view
  // may borrow its pixels.
  fileImage = ReadTgaFile(std::string(TextureFileName(name)), kRequestedBytesPerPixel);
  const std::int32_t recordIndex = model.FindTexture(name);
  TEXTURE* record =
      recordIndex >= 0 ? model.textures[static_cast<std::size_t>(recordIndex)].get() : nullptr;
  if (fileImage) {
    if (!record) return ViewOf(*fileImage);
    // The file on disk overrides the embedded image, for this upload and every later one.
    record->width = fileImage->width;
    record->height = fileImage->height;
    record->pixels = std::move(fileImage->pixels);
    // The pixels now belong to the record, so the emptied file image is dropped and the view
    // points into the record instead.
    fileImage.reset();
    return ViewOf(*record);
  }
  if (record && HasPixels(*record)) return ViewOf(*record);
  fileImage = ReadTgaFile(name, kRequestedBytesPerPixel);
  if (fileImage) return ViewOf(*fileImage);
  return std::nullopt;
}

std::uint32_t NextPowerOfTwo(std::uint32_t size) {
  // Subtracting one first leaves exact powers unchanged. OR-ing in right shifts of 1, 2, 4, 8 and
  // 16 sets every bit below the highest one: 5 becomes 4, then 7, and the result is 8. 0 stays 0
  // and gives 1.
  std::uint32_t smeared = size == 0 ? 0 : size - 1;
  for (int shift = 1; shift < 32; shift *= 2) smeared |= smeared >> shift;
  return smeared + 1;
}

void ScaleImage(const ImageView& source, std::int32_t width, std::int32_t height,
                std::vector<std::uint32_t>& scaled) {
  // Every output pixel starts at zero, so a source with no sides or too few pixels yields an
  // all-zero image of the requested size.
  scaled.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  if (source.width <= 0 || source.height <= 0 ||
      source.pixels.size() <
          static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height)) {
    return;
  }
  for (std::int32_t row = 0; row < height; ++row) {
    const Footprint rows = FootprintOf(row, source.height, height);
    for (std::int32_t column = 0; column < width; ++column) {
      const Footprint columns = FootprintOf(column, source.width, width);
      std::array<double, 4> totals{};
      double area = 0.0;
      ForEachCovered(rows, source.height, [&](std::int32_t y, double rowShare) {
        const std::uint32_t* line = &source.pixels[static_cast<std::size_t>(y) *
                                                   static_cast<std::size_t>(source.width)];
        ForEachCovered(columns, source.width, [&](std::int32_t x, double columnShare) {
          const double share = rowShare * columnShare;
          area += share;
          for (int channel = 0; channel < 4; ++channel) {
            totals[static_cast<std::size_t>(channel)] += Channel(line[x], channel) * share;
          }
        });
      });
      std::uint32_t pixel = 0;
      for (int channel = 0; channel < 4; ++channel) {
        // Each channel is the coverage-weighted mean, rounded to nearest by adding 0.5 before
        // truncating, and capped at 255.
        const auto value =
            static_cast<std::uint32_t>(totals[static_cast<std::size_t>(channel)] / area + 0.5);
        pixel |= (value > 255 ? 255u : value) << (8 * channel);
      }
      scaled[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(column)] = pixel;
    }
  }
}
