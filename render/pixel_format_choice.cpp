/*
 * Builds the anti-aliasing menu entries, one per sample count in ascending order, and picks the
 * format whose count best fits a wanted one.
 */
#include "render/pixel_format_choice.h"

#include <algorithm>
#include <map>

std::vector<PixelFormatEntry> PixelFormatEntriesFrom(
    const std::vector<std::pair<int, int>>& found) {
  // A later find for the same sample count replaces an earlier one.
  std::map<int, int> formatBySamples;
  for (const auto& [samples, format] : found) formatBySamples[samples] = format;
  std::vector<PixelFormatEntry> entries;
  for (const auto& [samples, format] : formatBySamples) {
    entries.push_back({samples, format, std::to_string(samples) + "倍"});
  }
  return entries;
}

int ChoosePixelFormatEntry(const std::vector<PixelFormatEntry>& entries, int factorAa,
                           int current) {
  // For ascending entries, scanning from the back finds the largest fit: with samples 1, 4, 8 and
  // factorAa 6 the 4 entry wins; factorAa 0 finds none.
  const auto chosen = std::find_if(entries.rbegin(), entries.rend(), [&](const auto& entry) {
    return entry.samples <= factorAa;
  });
  return chosen == entries.rend() ? current : chosen->pixelFormat;
}
