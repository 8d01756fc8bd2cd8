// The text of a scene file being written: numbers in a form the reader reads back exactly, names
// checked against what one token of a line can hold, and SceneText, the file under construction
// that keeps the first refusal. Shared only by the scene writer's files.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

enum class SceneStorage;

// A namespace of its own, as the names are generic and all of the core is linked together.
namespace scene_writer {

// A number's shortest text that reads back exactly, written into the caller's buffer (the longest
// takes 24 bytes): a scene holds hundreds of thousands of numbers, each written without an
// allocation of its own.
using NumberBuffer = std::array<char, 32>;
std::string_view DoubleText(double value, NumberBuffer& buffer);
std::string_view FloatText(float value, NumberBuffer& buffer);

std::string FormatDouble(double value);
std::string FormatFloat(float value);
std::string FormatInteger(std::int64_t value);
std::string Quoted(std::string_view name);

// How refusals name a record: its kind, its index in the model's list, its name.
std::string RecordName(std::string_view kind, std::size_t index, std::string_view name);

// The key of an attribute line: the space before it keeps the reader from taking the line for
// the start of a section.
std::string AttributeKey(std::string_view key);

// A name that ends its line may be empty: the reader then finds no token and reads it as empty.
constexpr bool kLastOnItsLine = true;

// One line under construction: the key, then words separated by single spaces.
class Line {
 public:
  explicit Line(std::string_view key) : text_(key) {}

  // An empty word can only end a line (the names checked for it say so), where leaving it out
  // reads the same.
  Line& Word(std::string_view word) {
    if (word.empty()) return *this;
    text_ += ' ';
    text_.append(word);
    return *this;
  }
  Line& Number(double value) {
    finite_ = finite_ && std::isfinite(value);
    NumberBuffer buffer;
    return Word(DoubleText(value, buffer));
  }
  Line& Float(float value) {
    finite_ = finite_ && std::isfinite(value);
    NumberBuffer buffer;
    return Word(FloatText(value, buffer));
  }
  Line& Integer(std::int64_t value) { return Word(FormatInteger(value)); }

  const std::string& text() const { return text_; }
  bool finite() const { return finite_; }

 private:
  std::string text_;
  bool finite_ = true;
};

// The file being written, and the first refusal. Writing goes on after a refusal only as far as
// it is safe; the text is dropped at the end.
class SceneText {
 public:
  // `expectedLength`: about how long the file will be, made room for at once.
  SceneText(SceneStorage storage, std::size_t expectedLength);

  // Names the record that later refusals are about.
  void Record(std::string description) { record_ = std::move(description); }

  void Refuse(const std::string& problem) {
    if (error_.empty()) error_ = record_ + ": " + problem;
  }

  // Refuses a name that cannot be one token of a line; `what` says which name it is.
  bool Name(std::string_view what, std::string_view name, std::size_t limit,
            bool mayBeEmpty = false);

  // Refuses a line that holds a number that is not finite, rather than write it.
  void Emit(const Line& line);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::string& text() { return text_; }

 private:
  bool scrambled_;
  std::string text_;
  std::string record_;
  std::string error_;
};

}  // namespace scene_writer
