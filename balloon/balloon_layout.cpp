/*
 * Lays out the balloon's heading and page as placed lines and computes the balloon's size from the
 * measured text, with spacing scaled to the monitor's dpi.
 */
#include "balloon/balloon_layout.h"

#include <algorithm>

#include "balloon/balloon_text.h"

namespace {

constexpr int kHeadingGap = 10;

// The insets and the gap below the heading, in pixels at the monitor's scale.
struct Spacing {
  explicit Spacing(int dpi)
      : inset(ScaleForDpi(kBalloonTextInset, dpi)), headingGap(ScaleForDpi(kHeadingGap, dpi)) {}
  int inset;
  int headingGap;
};

struct LinesExtent {
  int widest = 0;
  int endY = 0;
};

LinesExtent LayOutLines(BalloonFont font, std::string_view text, int y, int inset,
                        const MeasureText& measure, std::vector<PlacedLine>& placed) {
  LinesExtent extent{0, y};
  for (const std::string_view line : PageLines(text)) {
    const TextExtent size = measure(font, line);
    extent.widest = std::max(extent.widest, size.width);
    // Each line goes at the running y plus the inset, and the next starts 1.25 line heights lower;
    // for example, a height of 16 advances by 20.
    placed.push_back({font, line, inset, extent.endY + inset});
    extent.endY += size.height + size.height / 4;
  }
  return extent;
}

}  // namespace

BalloonLayout LayOutBalloon(std::string_view title, std::string_view page,
                            const MeasureText& measure, int dpi) {
  const Spacing spacing(dpi);
  BalloonLayout layout;
  LinesExtent heading;
  int headingHeight = 0;
  if (!title.empty()) {
    heading = LayOutLines(BalloonFont::Title, title, 0, spacing.inset, measure, layout.lines);
    // The body starts below the heading's last line plus the gap, and with no title it starts at
    // 0.
    headingHeight = heading.endY + spacing.headingGap;
  }
  const LinesExtent body =
      LayOutLines(BalloonFont::Body, page, headingHeight, spacing.inset, measure, layout.lines);
  // The width is the widest line in either font plus an inset on each side.
  layout.size.width = std::max(heading.widest, body.widest) + 2 * spacing.inset;
  layout.size.height = body.endY + headingHeight + spacing.inset;
  return layout;
}
