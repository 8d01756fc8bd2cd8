// The stored form of scene files whose extension asks for it: every line scrambled on its own.
// The path alone tells the form.
#pragma once

#include <cstddef>
#include <string_view>

struct SceneFileForm {
  bool scrambled = false;
  bool container = false;  // a plain "FILE: " line ends the scene data
};

// The byte three places after the path's last '.' decides: 'j' scrambled, 'k' scrambled
// container, anything else plain ("data.glj" is scrambled).
SceneFileForm FormFromPath(std::string_view path);

// In place, on a line's text bytes without its terminator. Each is the other's inverse.
void UnscrambleLine(char* text, std::size_t length);
void ScrambleLine(char* text, std::size_t length);
