// Feeds arbitrary bytes to the balloon's text layout as a message and checks what the window
// relies on: lines of at most 129 bytes between the wrapping's line feeds, pages that tile the
// body within its bounds, lines that tile each page, and a box laid out from lines inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "balloon/balloon_layout.h"
#include "balloon/balloon_text.h"

namespace {

void CheckLineLengths(std::string_view body) {
  std::size_t lineStart = 0;
  for (std::size_t index = 0; index < body.size(); ++index) {
    if (body[index] != '\n') continue;
    if (index - lineStart > static_cast<std::size_t>(kBalloonWrapBytes) + 1) __builtin_trap();
    lineStart = index + 1;
  }
  if (body.size() - lineStart > static_cast<std::size_t>(kBalloonWrapBytes) + 1) __builtin_trap();
}

// The page as the window draws it, one pixel per byte: every line placed is a piece of the page,
// and the box holds the widest.
void CheckLayout(std::string_view page) {
  const auto onePixelPerByte = [](BalloonFont, std::string_view line) {
    return TextExtent{static_cast<int>(line.size()), 12};
  };
  const BalloonLayout layout = LayOutBalloon({}, page, onePixelPerByte, kDefaultDpi);
  for (const PlacedLine& line : layout.lines) {
    const bool insidePage = line.text.data() >= page.data() &&
                            line.text.data() + line.text.size() <= page.data() + page.size();
    if (!insidePage || static_cast<std::size_t>(layout.size.width) < line.text.size()) {
      __builtin_trap();
    }
  }
}

void CheckPages(std::string_view body) {
  std::size_t start = 0;
  for (BalloonPage page = PageAt(body, start); page.length > 0; page = PageAt(body, start)) {
    if (start + page.length > body.size() || page.text.size() + 1 < page.length ||
        page.text.data() != body.data() + start) {
      __builtin_trap();
    }
    std::size_t lineBytes = 0;
    for (const std::string_view line : PageLines(page.text)) lineBytes += line.size() + 1;
    if (lineBytes != page.text.size() + 1) __builtin_trap();
    CheckLayout(page.text);
    start = NextPageStart(start, page);
  }
  if (start < body.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string body = BuildBodyText(std::string_view(reinterpret_cast<const char*>(bytes), size));
  CheckLineLengths(body);
  CheckPages(body);
  return 0;
}
