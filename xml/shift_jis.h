// What a byte of Shift-JIS text (code page 932) is: the one rule every scan of the program's
// displayed texts needs, so that it never splits a double-byte character.
#pragma once

// The first byte of a double-byte character; the byte after it is its second half, whatever its
// value (it may look like a backslash or a letter).
constexpr bool IsShiftJisLeadByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}
