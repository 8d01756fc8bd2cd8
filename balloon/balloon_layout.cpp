#include "balloon/balloon_layout.h"

#include <algorithm>

#include "balloon/balloon_text.h"

namespace {

constexpr int kHeadingGap = 10;
constexpr int kBoxPadding = 2 * kBalloonTextInset;

struct LinesExtent {
  int widest = 0;
  int endY = 0;
};

LinesExtent LayOutLines(BalloonFont font, std::string_view text, int y, const MeasureText& measure,
                        std::vector<PlacedLine>& placed) {
  LinesExtent extent{0, y};
  for (const std::string_view line : PageLines(text)) {
    const TextExtent size = measure(font, line);
    extent.widest = std::max(extent.widest, size.width);
    placed.push_back({font, line, kBalloonTextInset, extent.endY + kBalloonTextInset});
    extent.endY += size.height + size.height / 4;
  }
  return extent;
}

}  // namespace

BalloonLayout LayOutBalloon(std::string_view title, std::string_view page,
                            const MeasureText& measure) {
  BalloonLayout layout;
  LinesExtent heading;
  int headingHeight = 0;
  if (!title.empty()) {
    heading = LayOutLines(BalloonFont::Title, title, 0, measure, layout.lines);
    headingHeight = heading.endY + kHeadingGap;
  }
  const LinesExtent body = LayOutLines(BalloonFont::Body, page, headingHeight, measure, layout.lines);
  layout.size.width = std::max(heading.widest, body.widest) + kBoxPadding;
  layout.size.height = body.endY + headingHeight + kBalloonTextInset;
  return layout;
}
