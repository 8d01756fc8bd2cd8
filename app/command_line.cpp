/*
 * Returns the command-line text as the scene path, dropping one pair of enclosing double quotes,
 * or the default path when nothing is left.
 */
#include "app/command_line.h"

#include <string_view>

std::string ScenePathFromCommandLine(const char* commandLine) {
  std::string_view text = commandLine ? commandLine : "";
  // Spaces are trimmed only to test for quotes; an unquoted path keeps them. Example: "a" "b"
  // keeps its quotes because a quote occurs inside.
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  if (first != std::string_view::npos) {
    const std::string_view trimmed = text.substr(first, last - first + 1);
    const bool oneQuotedPath = trimmed.size() >= 2 && trimmed.front() == '"' &&
                               trimmed.back() == '"' &&
                               trimmed.find('"', 1) == trimmed.size() - 1;
    if (oneQuotedPath) text = trimmed.substr(1, trimmed.size() - 2);
  }
  return text.empty() ? kDefaultScenePath : std::string(text);
}
