// The character-set conversions of every XML parse: the parser reads and delivers UTF-8, the
// program displays Shift-JIS (code page 932). An interface, because Windows converts with its own
// code-page tables (code_pages_win32.h) while native builds use the C library's (code_pages_iconv.h).
#pragma once

#include <string>
#include <string_view>

// Code pages as Windows numbers them.
inline constexpr int kSystemCodePage = 0;  // the system's ANSI code page
inline constexpr int kShiftJisCodePage = 932;
inline constexpr int kEucJpCodePage = 51932;
inline constexpr int kUtf8CodePage = 65001;
inline constexpr int kNoCodePage = -1;  // an encoding no code page stands for: converts to nothing

// A UTF-8 literal (u8"...") as the bytes the parser reads and the conversions take.
inline std::string Utf8Bytes(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

class CodePageConverter {
 public:
  virtual ~CodePageConverter() = default;

  // UTF-8 to Shift-JIS. A character Shift-JIS lacks, or a byte that is not UTF-8, becomes a
  // replacement character; nothing is dropped silently.
  virtual std::string Utf8ToShiftJis(std::string_view utf8) = 0;

  // The given code page to UTF-8; bytes not valid in it become a replacement character. A code
  // page the system cannot convert from gives an empty text.
  virtual std::string CodePageToUtf8(int codePage, std::string_view bytes) = 0;
};
