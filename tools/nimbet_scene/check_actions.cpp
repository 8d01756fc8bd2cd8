// Action lines of the animation set, and the message file that attaches messages to actions.
#include <algorithm>
#include <cctype>

#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

namespace {

// The id token's first four bytes are a prefix of any kind ("anim7" is action 7).
std::int32_t ActionIdFromToken(const std::string& token) {
  return token.size() <= 4 ? 0 : ReadLeadingInt(token.c_str() + 4);
}

// The reader refuses message files past this size, and holds lines to this many bytes with
// their line feed, reading a longer one in pieces.
constexpr std::size_t kMaxMessageFileBytes = 16 << 20;
constexpr std::size_t kMessageLineBytes = 511;

// One piece as the reader reads it; reports a message for an action the scene lacks.
void CheckMessagePiece(CheckState& state, std::string_view piece, std::int64_t lineNumber) {
  if (piece.empty() || !(std::isdigit(static_cast<unsigned char>(piece[0])) || piece[0] == '-')) {
    return;
  }
  const std::string line(piece);
  const char* cursor = line.c_str();
  const std::string first = NextToken(cursor, 15);
  if (first[0] == '-') return;  // a message for start-up, not for an action
  const std::int32_t id = ReadLeadingInt(first.c_str());
  if (static_cast<std::uint32_t>(id) < kActionCount &&
      state.actionLines[static_cast<std::size_t>(id)] != 0) {
    return;
  }
  ReportInFile(state, state.input.messageName, lineNumber, "message-action",
               "message for action " + Number(id) + ", which the scene does not define");
}

}  // namespace

// values: name, first frame, last frame, a number, camera, id token, a name, sound.
void CheckActionLine(CheckState& state, const std::vector<std::string>& values) {
  const std::int32_t id = ActionIdFromToken(values[5]);
  if (static_cast<std::uint32_t>(id) >= kActionCount) {
    Report(state, state.lineNumber, "action-id",
           "action id " + Number(id) + " is outside 0 to " + Number(kActionCount - 1) +
               ": the line is ignored");
    return;
  }
  std::int64_t& definedAt = state.actionLines[static_cast<std::size_t>(id)];
  if (definedAt != 0) {
    Report(state, state.lineNumber, "action-id",
           "action " + Number(id) + " was defined at line " + Number(definedAt) +
               ": this line replaces it");
  }
  definedAt = state.lineNumber;
  state.cameraUses.push_back({state.lineNumber, values[4]});
  if (!values[7].empty()) state.soundUses.push_back({state.lineNumber, values[7]});
}

void CheckMessageFile(CheckState& state) {
  if (!state.input.messageBytes) return;
  const std::string_view raw = *state.input.messageBytes;
  if (raw.size() > kMaxMessageFileBytes) {
    ReportInFile(state, state.input.messageName, 1, "message-file",
                 "the message file is larger than " + Number(kMaxMessageFileBytes) +
                     " bytes: the reader ignores it");
    return;
  }
  // The reader drops the CR of each CR LF before it cuts lines at line feeds.
  std::string content;
  content.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) content.push_back(raw[i]);
  }
  std::int64_t lineNumber = 1;
  for (std::size_t start = 0; start < content.size(); ++lineNumber) {
    const std::size_t lineFeed = content.find('\n', start);
    const std::size_t end = lineFeed == std::string::npos ? content.size() : lineFeed + 1;
    if (end - start > kMessageLineBytes) {
      ReportInFile(state, state.input.messageName, lineNumber, "message-length",
                   "the line is longer than " + Number(kMessageLineBytes - 1) +
                       " bytes: the reader reads it in pieces, each as a line of its own");
    }
    for (std::size_t piece = start; piece < end; piece += kMessageLineBytes) {
      CheckMessagePiece(
          state, std::string_view(content).substr(piece, std::min(kMessageLineBytes, end - piece)),
          lineNumber);
    }
    start = end;
  }
}
