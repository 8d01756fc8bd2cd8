#include "scene/scene_writer_text.h"

#include <charconv>
#include <cstdlib>
#include <iterator>

#include "scene/line_scrambling.h"
#include "scene/scene_writer.h"

namespace scene_writer {
namespace {

// Why the text cannot be one token of a line, or empty when it can.
std::string TokenProblem(std::string_view token, std::size_t limit, bool mayBeEmpty) {
  if (token.empty()) return mayBeEmpty ? std::string() : "is empty";
  if (token.size() > limit) {
    return "is " + std::to_string(token.size()) + " bytes long, more than the " +
           std::to_string(limit) + " the format holds";
  }
  // White space would split the token and control bytes end or break the line (a scrambled
  // line turns 0x0B and 0x0E into line ends); Shift-JIS bytes from 0x80 up are fine.
  bool quoted = false;
  int depth = 0;
  for (const char byte : token) {
    if (static_cast<unsigned char>(byte) <= 0x20) return "holds white space or a control byte";
    if (byte == '"') quoted = !quoted;
    if (byte == '(') ++depth;
    if (byte == ')') --depth;
  }
  // The reader's tokens run on over spaces while a quote or a parenthesis is open.
  if (quoted || depth != 0) return "leaves a double quote or a parenthesis open";
  return {};
}

}  // namespace

std::string FormatDouble(double value) {
  char buffer[32];  // the longest shortest form of a double takes 24 bytes
  const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
  return std::string(buffer, end);
}

// The reader takes every number as a double and narrows it to a float, so a float's own shortest
// form could in principle round differently on the way; then the exact double is written.
std::string FormatFloat(float value) {
  char buffer[32];
  const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
  std::string text(buffer, end);
  if (static_cast<float>(std::strtod(text.c_str(), nullptr)) == value) return text;
  return FormatDouble(value);
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

// These two build their strings by appending, not as "literal" + std::string, of which GCC 12 at
// -O3 warns wrongly (-Wrestrict) where it cannot see the string's length.
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  quoted.append(name);
  quoted += '"';
  return quoted;
}

std::string AttributeKey(std::string_view key) {
  std::string line = " ";
  line.append(key);
  return line;
}

std::string RecordName(std::string_view kind, std::size_t index, std::string_view name) {
  return std::string(kind) + " " + std::to_string(index) + " " + Quoted(name);
}

SceneText::SceneText(SceneStorage storage) : scrambled_(storage == SceneStorage::Scrambled) {}

bool SceneText::Name(std::string_view what, std::string_view name, std::size_t limit,
                     bool mayBeEmpty) {
  const std::string problem = TokenProblem(name, limit, mayBeEmpty);
  if (problem.empty()) return true;
  Refuse(std::string(what) + " " + Quoted(name) + " " + problem);
  return false;
}

void SceneText::Emit(const Line& line) {
  if (!line.finite()) {
    const std::string& text = line.text();
    const std::size_t keyStart = text.find_first_not_of(' ');
    const std::string key = text.substr(keyStart, text.find(' ', keyStart) - keyStart);
    Refuse("a \"" + key + "\" line holds a number that is not finite");
    return;
  }
  std::string text = line.text();
  if (scrambled_) ScrambleLine(text.data(), text.size());
  text_ += text;
  text_ += '\n';
}

}  // namespace scene_writer
