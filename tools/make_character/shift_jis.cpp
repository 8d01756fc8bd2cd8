/*
 * Converts UTF-8 text to Shift-JIS with the iconv-backed code pages, then checks the result twice,
 * by converting it back and by scanning for backslash trail bytes, and gives nothing when either
 * check fails.
 */
#include "tools/make_character/shift_jis.h"

#include "xml/code_pages_iconv.h"
#include "xml/shift_jis.h"

namespace {

bool HasBackslashSecondByte(std::string_view text) {
  // Stepping one whole character at a time keeps a trail byte from being read as a lead byte.
  for (std::size_t i = 0; i < text.size(); i += ShiftJisCharacterLength(text, i)) {
    if (ShiftJisCharacterLength(text, i) == 2 && text[i + 1] == '\\') return true;
  }
  return false;
}

}  // namespace

std::string Utf8Bytes(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::optional<std::string> ShiftJisFromUtf8(std::u8string_view text) {
  IconvCodePages codePages;
  const std::string utf8 = Utf8Bytes(text);
  std::string shiftJis = codePages.Utf8ToShiftJis(utf8);
  // A character without a Shift-JIS form became a replacement, which does not convert back.
  if (codePages.CodePageToUtf8(kShiftJisCodePage, shiftJis) != utf8) return std::nullopt;
  // Checked on the converted bytes, since a backslash trail byte exists only after conversion.
  if (HasBackslashSecondByte(shiftJis)) return std::nullopt;
  return shiftJis;
}
