// Findings, and the reader's tokens read so that what it would cut or swallow is seen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

// Past kMaxListedFindings a finding is only counted in unlisted. Listed findings keep the order
// they were reported in.
void ReportInFile(CheckState& state, const std::string& file, std::int64_t line,
                  std::string_view tag, std::string message) {
  if (state.result.findings.size() >= kMaxListedFindings) {
    ++state.result.unlisted;
    return;
  }
  state.result.findings.push_back({file, line, std::string(tag), std::move(message)});
}

void Report(CheckState& state, std::int64_t line, std::string_view tag, std::string message) {
  ReportInFile(state, state.input.sceneName, line, tag, std::move(message));
}

void ReportOncePerLine(CheckState& state, std::string_view tag, std::string message) {
  // Matches on the tag alone, so a second message of the same kind on the line is dropped even if
  // its text differs.
  if (std::find(state.tagsOnLine.begin(), state.tagsOnLine.end(), tag) != state.tagsOnLine.end()) {
    return;
  }
  state.tagsOnLine.push_back(tag);
  Report(state, state.lineNumber, tag, std::move(message));
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    // Bytes below 0x20 and 0x7F become \xNN; a tab, for example, becomes \x09. All other bytes,
    // 0x80 and up included, pass through.
    if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
      quoted += escaped;
    } else {
      quoted.push_back(byte);
    }
  }
  return quoted + "\"";
}

std::string Number(std::int64_t value) { return std::to_string(value); }

std::string ReadToken(CheckState& state, std::size_t limit, std::string_view what) {
  // Read without a limit, so that the full length can be reported; the token is cut to limit
  // below.
  std::string token = NextToken(state.cursor, std::numeric_limits<std::size_t>::max());
  // A CR or LF can only be inside the token if it ran past the end of the line.
  if (token.find_first_of("\r\n") != std::string::npos) {
    ReportOncePerLine(state, "unbalanced",
                      "a quote or parenthesis in " + std::string(what) +
                          " is not closed: the token runs on past the end of the line");
  }
  if (token.size() > limit) {
    // Only the first 24 bytes are shown, so the finding stays short.
    constexpr std::size_t kShown = 24;
    ReportOncePerLine(state, "token-limit",
                      std::string(what) + " " + Quoted(token.substr(0, kShown)) + "... is " +
                          Number(static_cast<std::int64_t>(token.size())) +
                          " bytes long: the reader keeps " +
                          Number(static_cast<std::int64_t>(limit)));
    token.resize(limit);
  }
  return token;
}

double NumberValue(const std::string& token) {
  // Reads from a copy of the token, so the state's cursor does not move.
  const char* cursor = token.c_str();
  return NextNumber(cursor);
}

std::int32_t IntValue(const std::string& token) {
  const char* cursor = token.c_str();
  return NextInt(cursor);
}

std::string ReadNumber(CheckState& state) {
  std::string token = ReadToken(state, kNumberTokenLimit, "a number");
  // An empty token is returned without a number finding.
  if (token.empty()) return token;
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  // Any byte left after strtod means the token is not wholly a number. "12ab", for example, is
  // reported with the value 12.
  if (*end != '\0') {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", value);
    ReportOncePerLine(state, "number",
                      Quoted(token) + " is not a number: the reader takes it as " + shown);
  }
  return token;
}
