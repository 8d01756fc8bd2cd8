// The text a speech balloon shows for a message: line breaks from the first "<br" tag and from
// line feeds, tags removed, lines wrapped at 128 bytes, pages separated by a backslash and a 0,
// and each page split into the lines the window draws. Shift-JIS throughout; any bytes, even a
// cut-off double-byte character, are read within their bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kBalloonWrapBytes = 128;

// The body of a message text: the first "<br" begins a new line, every tag is dropped, and a
// line feed is added after each line feed of the text and after every 128 bytes, though never
// inside a double-byte character. Trailing blanks and line breaks are removed.
std::string BuildBodyText(std::string_view text);

// One page of a body text, from a page start on.
struct BalloonPage {
  std::size_t length = 0;  // bytes, the closing backslash counted; 0 past the last page
  std::string_view text;   // what the page shows: without the closing backslash
};

// A page runs up to a backslash followed by 0, or to the end. A backslash that is the second
// half of a double-byte character closes nothing.
BalloonPage PageAt(std::string_view body, std::size_t start);

// Where the page after this one starts: past the 0 of the separator.
constexpr std::size_t NextPageStart(std::size_t start, const BalloonPage& page) {
  return start + page.length + 1;
}

// The lines of a page's text, split at line feeds (which are never part of a double-byte
// character); an empty text is one empty line.
std::vector<std::string_view> PageLines(std::string_view pageText);
