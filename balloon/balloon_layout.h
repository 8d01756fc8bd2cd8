// Where the speech balloon's lines go and how large its box is: the heading lines in the title
// font, then the page's lines in the body font, each 8 pixels (at 100% scale) in from the box's
// edge and the next one a quarter of a line's height below where the last one ends. Text is measured by the
// caller (the window measures with its fonts); the laid-out lines borrow the texts given.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "viewer/window_geometry.h"

enum class BalloonFont { Title, Body };

struct TextExtent {
  int width = 0;
  int height = 0;
};

using MeasureText = std::function<TextExtent(BalloonFont font, std::string_view line)>;

struct PlacedLine {
  BalloonFont font = BalloonFont::Body;
  std::string_view text;
  int x = 0;  // top-left corner inside the box
  int y = 0;
};

struct BalloonLayout {
  std::vector<PlacedLine> lines;  // the title's first
  PixelSize size;                 // of the box
};

inline constexpr int kBalloonTextInset = 8;

// An empty title has no heading. With one, the box grows by the heading's height twice over
// (the body starts below the heading, and the heading is added to the box again), plus 8. The
// insets and gaps are scaled to the monitor's dpi; the text comes measured at it.
BalloonLayout LayOutBalloon(std::string_view title, std::string_view page,
                            const MeasureText& measure, int dpi);
