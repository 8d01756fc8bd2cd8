#include "xml/code_pages_iconv.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace {

// Windows' names for the code pages this program meets, in iconv's words. Windows' EUC-JP
// (51932) is Microsoft's variant; 20932 is plain EUC-JP.
const char* IconvName(int codePage) {
  switch (codePage) {
    case kShiftJisCodePage: return "CP932";
    case kEucJpCodePage: return "EUC-JP-MS";
    case 20932: return "EUC-JP";
    case kUtf8CodePage: return "UTF-8";
    case 1252: return "CP1252";
    default: return nullptr;
  }
}

// Unicode in between, one 32-bit unit per character, so a character that does not convert is
// always four bytes to skip.
constexpr const char* kUnicode = "UTF-32LE";
constexpr std::size_t kUnicodeUnit = 4;
constexpr std::string_view kUnicodeReplacement{"\xFD\xFF\0\0", 4};  // U+FFFD
constexpr std::string_view kUtf8Replacement{"\xEF\xBF\xBD", 3};      // U+FFFD
constexpr std::string_view kShiftJisReplacement{"?", 1};            // Windows' default character

// One iconv conversion descriptor, closed with its owner.
class Conversion {
 public:
  Conversion(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Conversion() {
    if (valid()) iconv_close(handle_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input. Where a byte sequence does not convert (invalid, or with no
  // counterpart), appends the replacement and goes on `skip` bytes further.
  std::string Run(std::string_view input, std::string_view replacement, std::size_t skip) {
    std::string output(input.size() * 4 + 16, '\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(input.data());  // iconv never writes through it
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      char* out = output.data() + used;
      std::size_t outLeft = output.size() - used;
      const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
      used = output.size() - outLeft;
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        output.resize(output.size() * 2);
        continue;
      }
      if (output.size() - used < replacement.size()) output.resize(output.size() * 2);
      output.replace(used, replacement.size(), replacement);
      used += replacement.size();
      if (errno == EINVAL) break;  // a character cut off at the end: one replacement for it
      const std::size_t step = std::min(skip, inLeft);
      in += step;
      inLeft -= step;
    }
    output.resize(used);
    return output;
  }

 private:
  iconv_t handle_;
};

// bytes in `from` → Unicode → `to`, or empty when either side has no conversion.
std::string Convert(const char* from, const char* to, std::string_view bytes,
                    std::string_view replacement) {
  if (from == nullptr || to == nullptr) return {};
  Conversion decode(kUnicode, from);
  Conversion encode(to, kUnicode);
  if (!decode.valid() || !encode.valid()) return {};
  return encode.Run(decode.Run(bytes, kUnicodeReplacement, 1), replacement, kUnicodeUnit);
}

}  // namespace

std::string IconvCodePages::Utf8ToShiftJis(std::string_view utf8) {
  return Convert(IconvName(kUtf8CodePage), IconvName(kShiftJisCodePage), utf8,
                 kShiftJisReplacement);
}

std::string IconvCodePages::CodePageToUtf8(int codePage, std::string_view bytes) {
  const int source = codePage == kSystemCodePage ? systemCodePage_ : codePage;
  return Convert(IconvName(source), IconvName(kUtf8CodePage), bytes, kUtf8Replacement);
}
