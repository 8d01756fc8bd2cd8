// The action lines of a scene's animation set, and the message files that attach balloon
// messages to the actions.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "scene/scene_lexer.h"
#include "scene/scene_reader.h"
#include "scene/scene_reader_state.h"

namespace {

// The id token's first four bytes are a prefix of any kind ("anim7" is action 7).
std::int32_t ActionIdFromToken(const std::string& token) {
  return token.size() <= 4 ? 0 : ReadLeadingInt(token.c_str() + 4);
}

// "\n" written as two bytes in a message becomes a space and a line break.
std::string ExpandLineBreaks(std::string text) {
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2)) {
    text[at] = ' ';
    text[at + 1] = '\n';
  }
  return text;
}

// The whole file as text: line ends CR LF read as LF, as a text-mode read on Windows gives them.
bool ReadTextFile(const std::string& path, std::string& content) {
  // A message file is a few kilobytes; anything past this is no message file.
  constexpr std::streamoff kMaxBytes = 16 << 20;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kMaxBytes) return false;
  std::string raw(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  file.read(raw.data(), static_cast<std::streamsize>(size));
  content.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) content.push_back(raw[i]);
  }
  return true;
}

void ReadMessageLine(const std::string& line, SceneTarget& target) {
  if (line.empty() || !(std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-')) return;
  const char* cursor = line.c_str();
  const std::string first = NextToken(cursor, 15);
  const bool oneShot = first[0] == '-';
  const std::int32_t id = oneShot ? 0 : ReadLeadingInt(first.c_str());
  const std::int32_t seconds = NextInt(cursor);
  const std::string hourToken = NextToken(cursor, 15);
  const std::int32_t hour =
      !hourToken.empty() && hourToken[0] == '*' ? -1 : ReadLeadingInt(hourToken.c_str());
  const std::string text = ExpandLineBreaks(cursor);

  if (oneShot) {
    target.pendingMessage = text;
    target.pendingMessageSeconds = seconds;
  } else if (static_cast<std::uint32_t>(id) >= kActionCount ||
             target.actions[static_cast<std::size_t>(id)].id == -1) {
    char report[96];
    std::snprintf(report, sizeof report, "メッセージを設定するアクションがありません: id=%d", id);
    if (target.reportMessageError) target.reportMessageError(report);
  } else {
    target.actions[static_cast<std::size_t>(id)].messages.push_back({seconds, hour, text});
  }
}

}  // namespace

void HandleActionLine(SceneReader& reader, const std::string& key) {
  if (key != "anim") return;
  const char*& cursor = reader.cursor;
  const std::string name = NextToken(cursor, kNameLimit);
  const std::int32_t firstFrame = NextInt(cursor);
  const std::int32_t lastFrame = NextInt(cursor);
  NextInt(cursor);
  const std::string camera = NextToken(cursor, kCameraNameLimit);
  const std::int32_t id = ActionIdFromToken(NextToken(cursor, kNodeNameLimit));
  NextToken(cursor, kNameLimit);
  const std::string sound = NextToken(cursor, kUrlLimit);
  if (static_cast<std::uint32_t>(id) >= kActionCount) return;

  std::vector<std::string>& soundList = reader.target.soundList;
  ActionRecord& action = reader.target.actions[static_cast<std::size_t>(id)];
  action.id = id;
  action.name = name;
  action.firstFrame = firstFrame;
  action.lastFrame = lastFrame;
  action.camera = camera;
  action.sound = sound;
  action.soundIndex = static_cast<std::int32_t>(soundList.size());
  soundList.push_back(sound);
}

bool ReadMessageFile(const std::string& path, SceneTarget& target) {
  std::string content;
  if (!ReadTextFile(path, content)) return false;
  ReadMessageText(content, target);
  return true;
}

void ReadMessageText(const std::string& content, SceneTarget& target) {
  // Lines hold at most 511 bytes with their line feed, as the reader's buffer did; a longer one
  // is read in pieces of that size.
  constexpr std::size_t kLineBytes = 511;
  for (std::size_t start = 0; start < content.size();) {
    const std::size_t lineFeed = content.find('\n', start);
    const std::size_t end = lineFeed == std::string::npos ? content.size() : lineFeed + 1;
    const std::size_t length = std::min(end - start, kLineBytes);
    ReadMessageLine(content.substr(start, length), target);
    start += length;
  }
}
