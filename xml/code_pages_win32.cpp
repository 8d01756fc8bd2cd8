#include "xml/code_pages_win32.h"

#include <windows.h>

#include <climits>

namespace {

// Wine, and Windows without the MLang tables, cannot convert Microsoft's EUC-JP (51932); plain
// EUC-JP (20932) reads every document a Japanese editor writes in it the same way.
UINT ConvertibleCodePage(int codePage) {
  if (codePage == kEucJpCodePage && !IsValidCodePage(kEucJpCodePage)) return 20932;
  return static_cast<UINT>(codePage);
}

// Texts beyond INT_MAX bytes cannot be passed to the conversion functions; the program's
// documents are far smaller, so such a text converts to nothing rather than in part.
bool Fits(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

// Invalid input becomes U+FFFD (no MB_ERR_INVALID_CHARS).
std::wstring Widen(UINT codePage, std::string_view bytes) {
  if (bytes.empty() || !Fits(bytes.size())) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

// Characters the code page lacks become its default character.
std::string Narrow(UINT codePage, const std::wstring& wide) {
  if (wide.empty() || !Fits(wide.size())) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::string Win32CodePages::Utf8ToShiftJis(std::string_view utf8) {
  return Narrow(kShiftJisCodePage, Widen(CP_UTF8, utf8));
}

std::string Win32CodePages::CodePageToUtf8(int codePage, std::string_view bytes) {
  // -1 and other numbers no conversion knows make MultiByteToWideChar fail: an empty text.
  return Narrow(CP_UTF8, Widen(ConvertibleCodePage(codePage), bytes));
}
