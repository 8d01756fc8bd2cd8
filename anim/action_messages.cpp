/*
 * Chooses what an action says at a given hour and writes the time into the text.
 * ChooseActionMessage counts the messages valid at the hour, draws an index among them, then walks
 * the list again to return the message at that index.
 */
#include "anim/action_messages.h"

#include <cstdio>

#include "anim/random_source.h"
#include "scene/action_table.h"
#include "xml/shift_jis.h"

namespace {

bool ValidAt(const MessageRecord& message, int hour) {
  return message.hour == -1 || message.hour == hour;
}

void AppendTwoDigits(std::string& text, int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", value);
  text += digits;
}

}  // namespace

const MessageRecord* ChooseActionMessage(const ActionRecord& action, int hour, RandomSource& random) {
  int valid = 0;
  for (const MessageRecord& message : action.messages) valid += ValidAt(message, hour) ? 1 : 0;
  if (valid == 0) return nullptr;
  // One valid message draws no random number. With three valid messages, a draw of 7 gives 7 % 3 =
  // 1, which is the second valid message.
  int chosen = valid >= 2 ? random.Next() % valid : 0;
  for (const MessageRecord& message : action.messages) {
    if (ValidAt(message, hour) && chosen-- == 0) return &message;
  }
  return nullptr;  // not reached: chosen is below the number of valid messages
}

std::string ExpandTime(std::string_view text, int hour, int minute) {
  std::string expanded;
  expanded.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) {
    // At the last byte the pair is one character long and matches neither marker.
    const std::string_view pair = text.substr(index, 2);
    if (pair == "HH" || pair == "MM") {
      AppendTwoDigits(expanded, pair == "HH" ? hour : minute);
      index += 2;
      continue;
    }
    const std::size_t length = ShiftJisCharacterLength(text, index);
    expanded += text.substr(index, length);
    index += length;
  }
  return expanded;
}
