// The display sizes the tray menu offers: the scene's base size scaled by the factors that fit
// the screen, then the size that fills it. Values only; the menu copies the labels.
#pragma once

#include <string>
#include <vector>

#include "viewer/window_geometry.h"

struct DisplaySizeChoice {
  float factor = 0.0f;  // the window's scale; 0 for the fill-screen entry
  std::string label;    // the menu text, such as "1.5倍(360×480)"
};

// The factors 0.5, 1, 1.5, 2, 3 … 8 in order while both sides stay below the screen's, then
// the fill-screen entry, which is always there.
std::vector<DisplaySizeChoice> BuildDisplaySizes(PixelSize base, PixelSize screen);

// The entry for a scale, compared as the menu's check marks compare it; -1 when none matches
// (a registry value such as 2.5 that the menu does not offer).
int DisplaySizeIndexOf(const std::vector<DisplaySizeChoice>& sizes, float sizeFactor);
