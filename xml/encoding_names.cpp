/*
 * Maps a declared encoding name to its code page by a linear, ASCII-case-insensitive search of a
 * fixed alias table.
 */
#include "xml/encoding_names.h"

#include "xml/ascii_case.h"
#include "xml/code_pages.h"

namespace {

struct EncodingName {
  std::string_view name;
  int codePage;
};

// The registered names and the aliases that editors, servers and other programs write.
constexpr EncodingName kEncodingNames[] = {
    {"Shift_JIS", kShiftJisCodePage},  {"shift-jis", kShiftJisCodePage},
    {"sjis", kShiftJisCodePage},       {"x-sjis", kShiftJisCodePage},
    {"Windows-31J", kShiftJisCodePage}, {"cp932", kShiftJisCodePage},
    {"MS_Kanji", kShiftJisCodePage},   {"EUC-JP", kEucJpCodePage},
    {"x-euc-jp", kEucJpCodePage},
};

}  // namespace

int CodePageOfEncodingName(std::string_view name) {
  for (const EncodingName& known : kEncodingNames) {
    // The first match wins: for example, "SJIS" matches "sjis" and gives 932, while "utf-8"
    // matches nothing and gives kNoCodePage.
    if (EqualsIgnoringAsciiCase(name, known.name)) return known.codePage;
  }
  return kNoCodePage;
}
