/*
 * Converts Shift-JIS or ANSI-code-page bytes to UTF-16 for the wide Windows functions, and shows
 * message boxes with the converted text.
 */
#include "win32/text_win32.h"

namespace {

constexpr UINT kShiftJis = 932;

std::wstring Widen(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call, with no output buffer, measures the UTF-16 length; the second call fills a
  // string of that size.
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WidenShiftJis(std::string_view text) { return Widen(text, kShiftJis); }

std::wstring WidenAnsi(std::string_view text) { return Widen(text, CP_ACP); }

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags) {
  return MessageBoxW(owner, WidenShiftJis(text).c_str(), WidenShiftJis(caption).c_str(), flags);
}
