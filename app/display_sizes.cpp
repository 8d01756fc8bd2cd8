/*
 * Builds the menu's list of display sizes from a base size and the screen, and finds which entry a
 * stored scale picks; the index search runs over the list the builder returned.
 */
#include "app/display_sizes.h"

#include <cmath>

#include "viewer/number_text.h"

namespace {

constexpr float kFactors[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};

// Appended piece by piece: GCC 12 at -O3 sees a false overlap in "(" + std::string.
std::string SizeText(PixelSize size) {
  std::string text = "(";
  text += std::to_string(size.width);
  text += "×";
  text += std::to_string(size.height);
  text += ")";
  return text;
}

}  // namespace

std::vector<DisplaySizeChoice> BuildDisplaySizes(PixelSize base, PixelSize screen) {
  std::vector<DisplaySizeChoice> sizes;
  for (const float factor : kFactors) {
    const PixelSize size{static_cast<int>(static_cast<float>(base.width) * factor),
                         static_cast<int>(static_cast<float>(base.height) * factor)};
    // Break, not continue, because the factors rise, so once one size reaches the screen every
    // later one does too. With a base of 240×320 on a 1920×1080 screen, factor 3 gives 720×960,
    // and factor 4 gives 960×1280, which ends the list.
    if (size.width >= screen.width || size.height >= screen.height) break;
    sizes.push_back({factor, NumberToText(factor) + "倍" + SizeText(size)});
  }
  sizes.push_back({0.0f, "画面いっぱい" + SizeText(FillScreenSize(base, screen))});
  return sizes;
}

int DisplaySizeIndexOf(const std::vector<DisplaySizeChoice>& sizes, float sizeFactor) {
  for (std::size_t index = 0; index < sizes.size(); ++index) {
    // Compared within a tolerance rather than with ==; a factor of 0 finds the fill-screen entry.
    if (std::fabs(sizes[index].factor - sizeFactor) < 0.000001f) return static_cast<int>(index);
  }
  return -1;
}
