// What an action says when the character talks: one of its messages valid at this hour, with
// the hour and minute written into it. Plain functions over the action table's records.
#pragma once

#include <string>
#include <string_view>

class RandomSource;
struct ActionRecord;
struct MessageRecord;

// The message to say at this hour: one of those whose hour is -1 (any) or this hour, picked at
// random when there are several (in list order, the list unchanged); null when none is valid.
const MessageRecord* ChooseActionMessage(const ActionRecord& action, int hour, RandomSource& random);

// The text with each "HH" replaced by the hour and each "MM" by the minute, two digits each,
// read left to right: "HH:MM" at 9:05 is "09:05", "HHH" is the hour and an H. The second half
// of a Shift-JIS character is never taken for a letter.
std::string ExpandTime(std::string_view text, int hour, int minute);
