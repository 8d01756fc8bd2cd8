// Scene data cut into lines as the scene reader cuts it: a line ends at CR, LF or CR LF, and the
// bytes after the last terminator, if any, form a last line without one (which the reader never
// reads). The reader takes the CR LF after an empty line as two empty lines; it skips empty
// lines, so that changes nothing but numbering, and lines here are numbered as an editor numbers
// them. Spans index the caller's bytes and stay valid while they do.
#pragma once

#include <cstddef>
#include <string_view>

struct LineSpan {
  std::size_t start = 0;
  std::size_t textLength = 0;
  std::size_t terminatorLength = 0;  // 0 for an unterminated last line, else 1 or 2

  std::string_view Text(std::string_view data) const { return data.substr(start, textLength); }
  std::string_view Terminator(std::string_view data) const {
    return data.substr(start + textLength, terminatorLength);
  }
};

// The line that starts at position, moving position past it; false at the end of the data.
bool NextLineSpan(std::string_view data, std::size_t& position, LineSpan& span);
