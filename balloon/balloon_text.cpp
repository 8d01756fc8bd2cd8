/*
 * Turns a message text into the Shift-JIS body a balloon shows, then cuts that body into pages and
 * each page into lines. PageAt and PageLines return views into the string they are given, so that
 * string must outlive them.
 */
#include "balloon/balloon_text.h"

#include "xml/shift_jis.h"

std::string BuildBodyText(std::string_view text) {
  std::string source(text);
  // Only the first tag breaks the line: the space keeps it a tag, which the filter removes.
  if (const std::size_t at = source.find("<br"); at != std::string::npos) {
    source.replace(at, 3, "\n< ");
  }
  std::string body;
  body.reserve(source.size() + source.size() / kBalloonWrapBytes + 1);
  bool insideTag = false;
  bool afterLeadByte = false;  // the last byte kept opens a double-byte character
  int budget = kBalloonWrapBytes;
  for (const char byte : source) {
    if (insideTag || byte == '<') {
      insideTag = byte != '>';
      continue;
    }
    body.push_back(byte);
    --budget;
    // A byte that completes a pair clears the flag, so a trail byte that could also be a lead byte
    // never opens a new pair.
    afterLeadByte = !(afterLeadByte && IsShiftJisTrailByte(byte)) && IsShiftJisLeadByte(byte);
    // Each kept line feed gets a second one. When the 128th byte is a lead byte, the wrap waits
    // one byte for its trail, with the budget at -1.
    if (!afterLeadByte && (byte == '\n' || budget < 1)) {
      body.push_back('\n');
      budget = kBalloonWrapBytes;
    }
  }
  // A body of nothing but blanks gives npos, and npos + 1 is 0, so everything is erased.
  body.erase(body.find_last_not_of("\n\r\t ") + 1);
  return body;
}

BalloonPage PageAt(std::string_view body, std::size_t start) {
  if (start >= body.size()) return {};
  std::size_t index = start;
  while (index < body.size()) {
    const std::size_t length = ShiftJisCharacterLength(body, index);
    // For "ab\0cd" from 0, the backslash at 2 gives length 3 and text "ab". NextPageStart then
    // gives 4, the 'c'.
    if (length == 1 && body[index] == '\\' && index + 1 < body.size() && body[index + 1] == '0') {
      return {index + 1 - start, body.substr(start, index - start)};
    }
    index += length;
  }
  return {body.size() - start, body.substr(start)};
}

std::vector<std::string_view> PageLines(std::string_view pageText) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t end = pageText.find('\n'); end != std::string_view::npos;
       end = pageText.find('\n', start)) {
    lines.push_back(pageText.substr(start, end - start));
    start = end + 1;
  }
  // A text ending in a line feed gets an empty last line here.
  lines.push_back(pageText.substr(start));
  return lines;
}
