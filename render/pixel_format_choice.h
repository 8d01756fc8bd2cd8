// The anti-aliasing choices: one usable pixel format per sample count, and the pick among them
// for the wanted sample count.
#pragma once

#include <string>
#include <vector>

struct PixelFormatEntry {
  int samples = 1;       // 1 for the plain format
  int pixelFormat = 0;   // index for the window's device context
  std::string label;     // the menu text: the sample count followed by "倍"
};

// Entries from a map of sample count to format, in ascending order of samples, with labels.
std::vector<PixelFormatEntry> PixelFormatEntriesFrom(const std::vector<std::pair<int, int>>& found);

// The format of the entry with the most samples not above factorAa, or `current` when none is.
int ChoosePixelFormatEntry(const std::vector<PixelFormatEntry>& entries, int factorAa, int current);
