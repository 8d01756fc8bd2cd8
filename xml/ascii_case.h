// Letter case as the program's names know it: only the ASCII letters A-Z and a-z pair up, byte
// by byte. Every other byte stays as it is whatever the C library's locale says, so that no byte
// above 0x7F (of a UTF-8 or Shift-JIS character, say) is ever taken for a letter.
#pragma once

#include <algorithm>
#include <string_view>

constexpr char AsciiLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view other) {
  return text.size() == other.size() &&
         std::equal(text.begin(), text.end(), other.begin(),
                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}
