#include "tools/make_character/shift_jis.h"

#include <iconv.h>

#include <memory>

namespace {

// Lead bytes of the two-byte characters of code page 932.
bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

bool HasBackslashTrailByte(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (i + 1 < text.size() && text[i + 1] == '\\') return true;
    ++i;
  }
  return false;
}

}  // namespace

std::string Utf8Bytes(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::optional<std::string> ShiftJisFromUtf8(std::u8string_view text) {
  const auto close = [](iconv_t handle) { iconv_close(handle); };
  iconv_t handle = iconv_open("CP932", "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const std::unique_ptr<void, decltype(close)> owner(handle, close);

  std::string input = Utf8Bytes(text);
  // A Shift-JIS character never takes more bytes than its UTF-8 form.
  std::string output(input.size(), '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  output.resize(output.size() - outLeft);
  if (HasBackslashTrailByte(output)) return std::nullopt;
  return output;
}
