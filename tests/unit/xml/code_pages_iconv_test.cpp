/*
 * Checks IconvCodePages in both directions. Going to Shift-JIS, a character it cannot hold, a byte
 * that is not UTF-8, or a cut-off sequence each becomes one question mark. Coming to UTF-8, a bad
 * sequence becomes U+FFFD, and an unknown code page gives an empty string.
 */
#include "xml/code_pages_iconv.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/xml/xml_outline.h"

namespace {

// Plain literals are Shift-JIS here, u8 literals UTF-8.

TEST(IconvCodePages, Utf8ToShiftJisReplacesWhatItCannotHold) {
  IconvCodePages converter;
  EXPECT_EQ(converter.Utf8ToShiftJis(Utf8Bytes(u8"ソ表 ｱ abc")), "ソ表 ｱ abc");
  EXPECT_EQ(converter.Utf8ToShiftJis(Utf8Bytes(u8"a\U0001F600b")), "a?b");    // no such character
  EXPECT_EQ(converter.Utf8ToShiftJis("a\xFF" "b"), "a?b");        // not UTF-8
  EXPECT_EQ(converter.Utf8ToShiftJis("a\xE3\x82"), "a?");         // cut off
  EXPECT_EQ(converter.Utf8ToShiftJis(""), "");
}

TEST(IconvCodePages, CodePageToUtf8) {
  // The code page given here is what kSystemCodePage resolves to, as the third check shows.
  IconvCodePages converter(1252);
  EXPECT_EQ(converter.CodePageToUtf8(kShiftJisCodePage, "ソ表"), Utf8Bytes(u8"ソ表"));
  EXPECT_EQ(converter.CodePageToUtf8(kEucJpCodePage, "\xA4\xB3\xA4\xF3"), Utf8Bytes(u8"こん"));
  EXPECT_EQ(converter.CodePageToUtf8(kSystemCodePage, "caf\xE9"), Utf8Bytes(u8"caf\u00E9"));
  EXPECT_EQ(converter.CodePageToUtf8(kShiftJisCodePage, "a\x83"), Utf8Bytes(u8"a\uFFFD"));
  EXPECT_EQ(converter.CodePageToUtf8(-1, "abc"), "");  // no such code page
}

}  // namespace
