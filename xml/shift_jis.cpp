#include "xml/shift_jis.h"

#include "xml/code_pages.h"

namespace {

bool HasBackslashSecondByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += ShiftJisCharacterLength(text, i)) {
    if (ShiftJisCharacterLength(text, i) == 2 && text[i + 1] == '\\') return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ShiftJisFromUtf8(std::string_view utf8, CodePageConverter& converter) {
  std::string shiftJis = converter.Utf8ToShiftJis(utf8);
  // A character without a Shift-JIS form became a replacement, which does not convert back.
  if (converter.CodePageToUtf8(kShiftJisCodePage, shiftJis) != utf8) return std::nullopt;
  if (HasBackslashSecondByte(shiftJis)) return std::nullopt;
  return shiftJis;
}
