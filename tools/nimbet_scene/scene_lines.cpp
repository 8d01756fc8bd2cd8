/*
 * Finds one line's text and terminator lengths within the scene bytes and advances the caller's
 * position past them.
 */
#include "tools/nimbet_scene/scene_lines.h"

bool NextLineSpan(std::string_view data, std::size_t& position, LineSpan& span) {
  if (position >= data.size()) return false;
  std::size_t end = position;
  while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
  span.start = position;
  span.textLength = end - position;
  span.terminatorLength = 0;
  if (end < data.size()) {
    // "ab\r\ncd" gives span 0, 2, 2 with position 4, then "cd" with terminator 0.
    span.terminatorLength =
        data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1;
  }
  position = end + span.terminatorLength;
  return true;
}
