#include "scene/scene_writer_text.h"

#include <charconv>

#include "scene/line_scrambling.h"
#include "scene/scene_description.h"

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

std::string_view DoubleText(double value, NumberBuffer& buffer) {
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// The reader takes every number as a double and narrows it to a float, so a float's own shortest
// form could in principle round differently on the way; then the exact double is written.
std::string_view FloatText(float value, NumberBuffer& buffer) {
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  double readBack = 0.0;
  std::from_chars(buffer.data(), end, readBack);
  if (static_cast<float>(readBack) == value) {
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
  }
  return DoubleText(value, buffer);
}

std::string FormatDouble(double value) {
  NumberBuffer buffer;
  return std::string(DoubleText(value, buffer));
}

std::string FormatFloat(float value) {
  NumberBuffer buffer;
  return std::string(FloatText(value, buffer));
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

SceneText::SceneText(SceneStorage storage, std::size_t expectedLength)
    : scrambled_(storage == SceneStorage::Scrambled) {
  text_.reserve(expectedLength);
}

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
  const std::size_t start = text_.size();
  text_ += line.text();
  if (scrambled_) ScrambleLine(text_.data() + start, line.text().size());
  text_ += '\n';
}

}  // namespace scene_writer
