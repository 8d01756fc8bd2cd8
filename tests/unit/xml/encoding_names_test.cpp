/*
 * Maps the encoding name from an XML declaration to a code page: each row passes one spelling to
 * CodePageOfEncodingName and expects its constant. The tables show that letters match in any ASCII
 * case. Separators, prefixes and surrounding blanks must be exactly those of a known alias, and
 * anything else gives kNoCodePage.
 */
#include "xml/encoding_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/case_name.h"
#include "xml/code_pages.h"

namespace {

// One row: declared is the name as the document writes it, and codePage is the constant it must
// yield.
struct EncodingCase {
  std::string name;
  std::string declared;
  int codePage;
};

class EncodingName : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingName, NamesItsCodePage) {
  EXPECT_EQ(CodePageOfEncodingName(GetParam().declared), GetParam().codePage);
}

// Shift-JIS accepts either an underscore or a hyphen, so shift-jis and Shift_JIS both match, and
// its vendor names match as well.
INSTANTIATE_TEST_SUITE_P(
    ShiftJis, EncodingName,
    testing::Values(EncodingCase{"Registered", "Shift_JIS", kShiftJisCodePage},
                    EncodingCase{"Hyphen", "shift-jis", kShiftJisCodePage},
                    EncodingCase{"Capitals", "SHIFT_JIS", kShiftJisCodePage},
                    EncodingCase{"MixedCase", "SHIFT-Jis", kShiftJisCodePage},
                    EncodingCase{"Sjis", "sjis", kShiftJisCodePage},
                    EncodingCase{"XSjis", "X-SJIS", kShiftJisCodePage},
                    EncodingCase{"Windows31J", "Windows-31J", kShiftJisCodePage},
                    EncodingCase{"Cp932", "CP932", kShiftJisCodePage},
                    EncodingCase{"MsKanji", "ms_kanji", kShiftJisCodePage}),
    CaseName<EncodingCase>);

// EUC-JP is known only with its hyphen; the euc_jp row among the unknown names shows the
// underscore is refused.
INSTANTIATE_TEST_SUITE_P(
    EucJp, EncodingName,
    testing::Values(EncodingCase{"Registered", "EUC-JP", kEucJpCodePage},
                    EncodingCase{"LowerCase", "euc-jp", kEucJpCodePage},
                    EncodingCase{"XEucJp", "x-euc-jp", kEucJpCodePage}),
    CaseName<EncodingCase>);

// Close spellings that name no encoding the program reads.
INSTANTIATE_TEST_SUITE_P(
    Unknown, EncodingName,
    testing::Values(EncodingCase{"OtherJapaneseEncoding", "ISO-2022-JP", kNoCodePage},
                    EncodingCase{"NoSeparator", "shiftjis", kNoCodePage},
                    EncodingCase{"EucWithUnderscore", "euc_jp", kNoCodePage},
                    EncodingCase{"Blank", " sjis", kNoCodePage},
                    EncodingCase{"LongerName", "sjis-extended", kNoCodePage},
                    EncodingCase{"Empty", "", kNoCodePage}),
    CaseName<EncodingCase>);

}  // namespace
