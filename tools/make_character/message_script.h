// The behaviour script "message.xml": sequences of balloon texts over a frame range, started at
// random when an action ends or by a click on a pick mesh, and the list of random choices. Built
// as plain values and written as a UTF-8 XML document the program reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One balloon entry: a text, or, when choices is not empty, one of them picked at random each
// time the entry comes up.
struct ScriptEntry {
  std::u8string text;
  std::vector<std::u8string> choices;
  std::int32_t tenths = 0;  // display time in tenths of a second; 0 for the program's default
};

struct ScriptSequence {
  std::string name;
  std::string pick;  // the pick mesh whose click starts it; empty for none
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::vector<ScriptEntry> entries;
};

struct MessageScript {
  std::vector<ScriptSequence> sequences;
  // When an action ends, one of these is drawn: a sequence's name starts that sequence, an empty
  // name lets the character carry on with its actions.
  std::vector<std::string> randomChoices;
};

std::string WriteMessageScript(const MessageScript& script);
