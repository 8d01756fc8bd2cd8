// The message file beside a scene ("data.glj.txt"): balloon messages of the actions, by hour of
// the day, and the one-shot message shown at start-up. Written from the messages as the program
// holds them once it has read the file, so that reading it back gives them exactly.
#pragma once

#include <cstdint>
#include <string>

#include "scene/action_table.h"

struct MessageFileText {
  std::string text;   // the file; empty when refused
  std::string error;  // the first message that cannot be written, and why
};

// Each message's text must end with its line feed, and may break lines inside as the program
// shows them, with a space before the line feed. A line may hold 510 bytes before its line feed.
// An empty startupMessage writes no one-shot line.
MessageFileText WriteMessageFile(const ActionTable& actions, const std::string& startupMessage,
                                 std::int32_t startupSeconds);
