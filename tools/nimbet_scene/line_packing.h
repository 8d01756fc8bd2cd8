// Converting a scene file between its plain text and its line-scrambled stored form, byte for
// byte: each line's text is scrambled or unscrambled on its own, its terminator (CR, LF or
// CR LF) and a last line without one are kept as they are. Works on whole buffers the caller owns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct PackingError {
  std::int64_t line = 0;  // 1-based
  std::string message;
};

// Scrambling lowers each byte by one, so a line feed or carriage return in one form is 0x0B or
// 0x0E in the other; such a byte cannot be converted without splitting or joining lines, and
// both functions refuse it, naming the line.
//
// container: the stored form that ends its scene data at a raw "FILE: " line; from the first such
// line on, the bytes are another file's and are copied unchanged both ways. A line that would
// start with "FILE: " in the other form is refused too, since the reader would end the scene
// data there.
bool PackScene(std::string_view plain, bool container, std::string& stored, PackingError& error);
bool UnpackScene(std::string_view stored, bool container, std::string& plain, PackingError& error);
