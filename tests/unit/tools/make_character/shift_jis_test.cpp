#include "tools/make_character/shift_jis.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftJisTest, ConvertsKanaKanjiAndSymbols) {
  EXPECT_EQ(ShiftJisFromUtf8(u8"あ朝！～♪A"), std::string("\x82\xA0\x92\xA9\x81\x49\x81\x60\x81\xF4" "A"));
  EXPECT_EQ(ShiftJisFromUtf8(u8""), std::string());
}

TEST(ShiftJisTest, RefusesWhatTheProgramCouldNotShow) {
  // Out of the assertion: its text is also compiled as a narrow literal, which code page 932
  // cannot hold.
  const std::u8string emoji = u8"😀";
  EXPECT_FALSE(ShiftJisFromUtf8(emoji).has_value());
  // ソ is 0x83 0x5C: its second byte is a backslash, which a following n or 0 would turn into a
  // line or page break.
  EXPECT_FALSE(ShiftJisFromUtf8(u8"ソ").has_value());
  EXPECT_FALSE(ShiftJisFromUtf8(u8"表").has_value());
}

}  // namespace
