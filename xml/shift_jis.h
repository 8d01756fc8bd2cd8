// What a byte of Shift-JIS text (code page 932) is: the one rule every scan of the program's
// displayed texts needs, so that it never splits a double-byte character nor takes its second
// half (which may look like a backslash or a letter) for a character of its own.
#pragma once

#include <cstddef>
#include <string_view>

constexpr bool IsShiftJisLeadByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

constexpr bool IsShiftJisTrailByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return (value >= 0x40 && value <= 0x7E) || (value >= 0x80 && value <= 0xFC);
}

// The bytes of the character that starts at `at`: 2 for a lead byte with a second half after
// it, else 1 (a lead byte cut off at the end, or followed by a byte that cannot be a second
// half, stands alone). `at` must lie inside the text.
constexpr std::size_t ShiftJisCharacterLength(std::string_view text, std::size_t at) {
  return IsShiftJisLeadByte(text[at]) && at + 1 < text.size() && IsShiftJisTrailByte(text[at + 1])
             ? 2
             : 1;
}
