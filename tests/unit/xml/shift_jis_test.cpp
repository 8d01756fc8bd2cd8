#include "xml/shift_jis.h"

#include <gtest/gtest.h>

#include "xml/code_pages_iconv.h"

namespace {

class ShiftJisTest : public testing::Test {
 protected:
  std::optional<std::string> FromUtf8(std::u8string_view text) {
    return ShiftJisFromUtf8(Utf8Bytes(text), codePages_);
  }

  IconvCodePages codePages_;
};

TEST_F(ShiftJisTest, ConvertsKanaKanjiAndSymbols) {
  EXPECT_EQ(FromUtf8(u8"あ朝！～♪A"),
            std::string("\x82\xA0\x92\xA9\x81\x49\x81\x60\x81\xF4" "A"));
  EXPECT_EQ(FromUtf8(u8""), std::string());
}

TEST_F(ShiftJisTest, RefusesWhatTheProgramCouldNotShow) {
  // Out of the assertion: its text is also compiled as a narrow literal, which code page 932
  // cannot hold.
  const std::u8string emoji = u8"😀";
  EXPECT_FALSE(FromUtf8(emoji).has_value());
  // ソ is 0x83 0x5C: its second byte is a backslash, which a following n or 0 would turn into a
  // line or page break.
  EXPECT_FALSE(FromUtf8(u8"ソ").has_value());
  EXPECT_FALSE(FromUtf8(u8"表").has_value());
}

}  // namespace
