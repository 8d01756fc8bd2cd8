// What a byte of Shift-JIS text (code page 932) is: the one rule every scan of the program's
// displayed texts needs, so that it never splits a double-byte character nor takes its second
// half (which may look like a backslash or a letter) for a character of its own. And which texts
// turn into Shift-JIS that every reader of the program's files shows as written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CodePageConverter;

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

// The UTF-8 text in code page 932, or none when it holds a character that code page lacks, or one
// whose second byte is a backslash (0x5C): a reader that scans byte by byte turns a backslash
// followed by n or 0 into a line or page break, whatever byte comes before it.
std::optional<std::string> ShiftJisFromUtf8(std::string_view utf8, CodePageConverter& converter);
