/*
 * Checks how action messages are filled in and chosen. ExpandTime turns each HH pair into the
 * zero-padded hour and each MM pair into the zero-padded minute, stepping over two-byte Shift-JIS
 * characters. ChooseActionMessage picks one message fit for the current hour. ScriptedRandom
 * supplies the numbers the choice draws, so each case fixes which message wins.
 */
#include "anim/action_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/action_table.h"
#include "tests/unit/anim/scripted_random.h"
#include "tests/unit/case_name.h"

namespace {

struct ExpandCase {
  std::string name;
  std::string text;
  int hour;
  int minute;
  std::string expanded;
};

class TimeExpansion : public testing::TestWithParam<ExpandCase> {};

TEST_P(TimeExpansion, WritesHourAndMinute) {
  const ExpandCase& test = GetParam();
  // Pairs are replaced left to right, so HHH leaves its last H and MMMM becomes the minute twice.
  // Single letters, lower case and full-width letters stay as they are.
  EXPECT_EQ(ExpandTime(test.text, test.hour, test.minute), test.expanded);
}

// Plain literals are Shift-JIS: "ガ" is 0x83 0x4B, "ハ" 0x83 0x6E; "ＨＨ" is full width.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeExpansion,
    testing::Values(ExpandCase{"HourAndMinute", "HH:MM", 9, 5, "09:05"},
                    ExpandCase{"ThreeHs", "HHH", 23, 0, "23H"},
                    ExpandCase{"FourMs", "MMMM", 0, 7, "0707"},
                    ExpandCase{"Embedded", "It is HH o'clock, MM past.", 14, 30,
                               "It is 14 o'clock, 30 past."},
                    ExpandCase{"SingleLetters", "H M h m", 1, 2, "H M h m"},
                    ExpandCase{"Japanese", "今はHH時MM分です", 8, 45, "今は08時45分です"},
                    ExpandCase{"FullWidthUntouched", "ＨＨ", 8, 45, "ＨＨ"},
                    ExpandCase{"Empty", "", 8, 45, ""}),
    CaseName<ExpandCase>);

// A lead byte takes the next byte with it even when that byte is an ASCII letter.
TEST(TimeExpansion, SecondHalfOfACharacterIsNoLetter) {
  // 0x83 0x48 is one character; the H after it starts no pair with its second half.
  EXPECT_EQ(ExpandTime("\x83HH", 8, 0), "\x83H" "H");
  // Here the third and fourth bytes form the pair, so the hour follows the whole first character.
  EXPECT_EQ(ExpandTime("\x83HHH", 8, 0), "\x83H" "08");
  EXPECT_EQ(ExpandTime("xHH\x83", 8, 0), "x08\x83");  // a cut-off lead byte stays
}

ActionRecord WithMessages(std::vector<MessageRecord> messages) {
  ActionRecord action;
  action.messages = std::move(messages);
  return action;
}

TEST(ActionMessage, OnlyMessagesOfThisHourOrAnyHourAreValid) {
  // The second field of a message is the hour it is valid at, with -1 meaning any hour; at hour 15
  // only b qualifies.
  const ActionRecord action = WithMessages({{5, 8, "a"}, {6, -1, "b"}, {7, 8, "c"}});
  ScriptedRandom none;
  for (int call = 0; call < 3; ++call) {
    const MessageRecord* chosen = ChooseActionMessage(action, 15, none);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text, "b");  // the only valid one: no random number drawn
  }
}

TEST(ActionMessage, PickedAmongTheValidOnesInListOrder) {
  const ActionRecord action = WithMessages({{5, 8, "a"}, {6, -1, "b"}, {7, 9, "c"}, {8, 8, "d"}});
  // At hour 8, a, b and d are valid and c (hour 9) is not. Each draw is taken modulo the three
  // valid ones, counted in list order.
  ScriptedRandom random({0, 1, 2, 5});
  EXPECT_EQ(ChooseActionMessage(action, 8, random)->text, "a");
  EXPECT_EQ(ChooseActionMessage(action, 8, random)->text, "b");
  EXPECT_EQ(ChooseActionMessage(action, 8, random)->text, "d");
  EXPECT_EQ(ChooseActionMessage(action, 8, random)->text, "d");  // 5 modulo 3
}

TEST(ActionMessage, NoneWithoutValidMessages) {
  ScriptedRandom none;
  EXPECT_EQ(ChooseActionMessage(WithMessages({}), 8, none), nullptr);
  // A list holding only other hours' messages gives the same null as an empty list.
  EXPECT_EQ(ChooseActionMessage(WithMessages({{5, 9, "a"}}), 8, none), nullptr);
}

}  // namespace
