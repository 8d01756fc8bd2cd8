/*
 * Decides a scene file's stored form from its path alone and scrambles or unscrambles single lines
 * in place, using an exchange of byte pairs and a shift of every byte by one.
 */
#include "scene/line_scrambling.h"

#include <utility>

namespace {

// Disjoint exchanges, each its own inverse; the last byte never moves.
void ExchangeBytes(char* text, std::size_t length) {
  if (length <= 3) return;
  // For example, length 8 swaps bytes 0 and 6 and bytes 2 and 4, and byte 7 stays.
  for (std::size_t k = 0; k < length / 2; k += 2) std::swap(text[k], text[length - 2 - k]);
}

}  // namespace

SceneFileForm FormFromPath(std::string_view path) {
  const std::size_t lastDot = path.rfind('.');
  // With no dot in the path, byte 3 decides.
  const std::size_t decider = (lastDot == std::string_view::npos ? 0 : lastDot) + 3;
  if (decider >= path.size()) return {};
  if (path[decider] == 'j') return {true, false};
  if (path[decider] == 'k') return {true, true};
  return {};
}

void UnscrambleLine(char* text, std::size_t length) {
  // Undoes ScrambleLine by taking its two steps in reverse order; the char arithmetic wraps.
  ExchangeBytes(text, length);
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(text[i] + 1);
}

void ScrambleLine(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(text[i] - 1);
  ExchangeBytes(text, length);
}
