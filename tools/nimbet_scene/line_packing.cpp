/*
 * Packs and unpacks scene text one line at a time. Convert walks the input with NextLineSpan and
 * scrambles or unscrambles a copy of each line's text. ProblemWith then checks the copy, and the
 * copy is appended with the line's own terminator. In container mode, the first input line that
 * starts with "FILE: " ends the conversion, and everything from that line on is copied as it is.
 * The first problem stops the run: output keeps the lines converted before it, and error gets the
 * 1-based line number and the reason.
 */
#include "tools/nimbet_scene/line_packing.h"

#include <cstdio>
#include <string>
#include <utility>

#include "scene/line_scrambling.h"
#include "tools/nimbet_scene/scene_lines.h"

namespace {

constexpr std::string_view kFileMarker = "FILE: ";

bool StartsWithFileMarker(std::string_view text) {
  return text.substr(0, kFileMarker.size()) == kFileMarker;
}

enum class Direction { Pack, Unpack };

// Why the line cannot be converted into one line of the other form; empty when it can. Every
// byte moves up or down by one whatever place it is moved to, so scanning the source is enough.
std::string ProblemWith(std::string_view source, std::string_view converted, bool container,
                        Direction direction) {
  // Pack lowers each byte by one, so a source byte 0x0B becomes LF and 0x0E becomes CR. Unpack
  // raises it by one, so 0x09 becomes LF and 0x0C becomes CR.
  const int change = direction == Direction::Pack ? -1 : 1;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const int becomes = static_cast<unsigned char>(source[i]) + change;
    if (becomes != '\r' && becomes != '\n') continue;
    char message[160];
    std::snprintf(message, sizeof message, "byte 0x%02X at column %zu would become a %s and %s",
                  static_cast<unsigned>(static_cast<unsigned char>(source[i])), i + 1,
                  becomes == '\r' ? "carriage return" : "line feed",
                  direction == Direction::Pack ? "split the line" : "break the line in plain text");
    return message;
  }
  // Checked on the converted text, since the marker matters in the form that is written out.
  if (container && StartsWithFileMarker(converted)) {
    return direction == Direction::Pack
               ? "the stored line would start with \"FILE: \" and end the scene data there"
               : "the line reads as \"FILE: \", which ends the scene data there";
  }
  return {};
}

bool Convert(std::string_view input, bool container, Direction direction, std::string& output,
             PackingError& error) {
  // Cleared first, so a failed run leaves only the lines converted before the faulty one.
  output.clear();
  output.reserve(input.size());
  std::size_t position = 0;
  std::int64_t number = 0;
  LineSpan span;
  while (NextLineSpan(input, position, span)) {
    ++number;
    const std::string_view text = span.Text(input);
    // Checked on the unconverted input, so a raw "FILE: " line in the input ends the scene data.
    if (container && StartsWithFileMarker(text)) {
      // Copies from this line's start to the end of the input, terminators included.
      output.append(input.substr(span.start));
      return true;
    }
    std::string line(text);
    if (direction == Direction::Pack) {
      ScrambleLine(line.data(), line.size());
    } else {
      UnscrambleLine(line.data(), line.size());
    }
    std::string problem = ProblemWith(text, line, container, direction);
    if (!problem.empty()) {
      error = {number, std::move(problem)};
      return false;
    }
    output.append(line);
    output.append(span.Terminator(input));
  }
  return true;
}

}  // namespace

bool PackScene(std::string_view plain, bool container, std::string& stored, PackingError& error) {
  return Convert(plain, container, Direction::Pack, stored, error);
}

bool UnpackScene(std::string_view stored, bool container, std::string& plain, PackingError& error) {
  return Convert(stored, container, Direction::Unpack, plain, error);
}
