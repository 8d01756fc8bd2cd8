/*
 * Writes the message file as text: two comment lines, then an optional start-up line headed by -,
 * then a line for each message in action-table order. LineText checks each text and folds it into
 * one line, and AppendLine checks the line's length. The first failure empties the text and keeps
 * only the error, so no partial file is returned.
 */
#include "tools/make_character/message_file.h"

namespace {

constexpr std::size_t kMaxLineBytes = 510;  // the reader's line holds 511 with the line feed

// The text as a message line carries it: inner line breaks (a space and a line feed) as the
// two characters backslash and n, which the reader turns back into them. Sets problem when the
// text cannot be carried.
std::string LineText(const std::string& text, std::string& problem) {
  // The final line feed is required, and the loop below stops before it, so it never enters the
  // line.
  if (text.empty() || text.back() != '\n') {
    problem = "does not end with its line feed";
    return {};
  }
  // A leading space or tab is refused.
  if (text[0] == ' ' || text[0] == '\t') {
    problem = "begins with a blank, which the reader skips";
    return {};
  }
  if (text.find("\\n") != std::string::npos) {
    problem = "holds a backslash and n, which the reader turns into a line break";
    return {};
  }
  std::string line;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Only a space and line feed with more text after them becomes the two characters backslash
    // and n. For "a \nb\n", the line is "a\nb" with a literal backslash; a space before the final
    // line feed stays a plain space.
    if (text[i] == ' ' && text[i + 1] == '\n' && i + 2 < text.size()) {
      line += "\\n";
      ++i;
    } else if (text[i] == '\n' || text[i] == '\r') {
      problem = "breaks a line without a space before the line feed";
      return {};
    } else {
      line += text[i];
    }
  }
  return line;
}

bool AppendLine(std::string& out, const std::string& head, const std::string& text,
                std::string& error, const std::string& what) {
  std::string problem;
  const std::string body = LineText(text, problem);
  if (!problem.empty()) {
    error = what + " " + problem;
    return false;
  }
  const std::string line = head + " " + body;
  // The length counts head, space and body; at 510 bytes, the line feed still fits in the reader's
  // 511.
  if (line.size() > kMaxLineBytes) {
    error = what + " is longer than a message line holds";
    return false;
  }
  out += line + "\n";
  return true;
}

// A negative hour means any hour and is written as *.
std::string HourToken(std::int32_t hour) { return hour < 0 ? "*" : std::to_string(hour); }

}  // namespace

MessageFileText WriteMessageFile(const ActionTable& actions, const std::string& startupMessage,
                                 std::int32_t startupSeconds) {
  MessageFileText result;
  std::string& out = result.text;
  out += "# Balloon messages: action id, seconds shown, hour of the day (* any), text.\n";
  out += "# A line starting with - is shown once at start-up.\n";
  if (!startupMessage.empty() &&
      !AppendLine(out, "- " + std::to_string(startupSeconds) + " *", startupMessage,
                  result.error, "the start-up message")) {
    // The start-up message's failure returns before any action's messages are written.
    result.text.clear();
    return result;
  }
  for (const ActionRecord& action : actions) {
    for (std::size_t i = 0; i < action.messages.size(); ++i) {
      const MessageRecord& message = action.messages[i];
      const std::string head = std::to_string(action.id) + " " +
                               std::to_string(message.seconds) + " " + HourToken(message.hour);
      if (!AppendLine(out, head, message.text, result.error,
                      "message " + std::to_string(i) + " of action " +
                          std::to_string(action.id))) {
        result.text.clear();
        return result;
      }
    }
  }
  return result;
}
