// A small strict JSON reader for the tests of the tool's dumps: it refuses anything that is not
// JSON, so a test that parses a dump also proves the dump well-formed. Strings decode \u00XX
// escapes to single bytes, the way the dump encodes the file's bytes; larger code points are
// refused, since the dump never writes them.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A parsed value. Only the fields for its kind are set; the others keep their defaults.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  // Duplicate keys are all kept, but the lookup returns the first.
  std::vector<std::pair<std::string, JsonValue>> members;  // in document order

  bool IsNull() const { return kind == Kind::Null; }
  // A missing member or item reads as null, so chains of lookups need no checks.
  const JsonValue& operator[](std::string_view key) const {
    for (const auto& [name, value] : members) {
      if (name == key) return value;
    }
    // Returns a shared default, and so null, value that nothing writes to.
    return Missing();
  }
  const JsonValue& operator[](std::size_t index) const {
    return index < items.size() ? items[index] : Missing();
  }
  bool Has(std::string_view key) const {
    for (const auto& member : members) {
      if (member.first == key) return true;
    }
    return false;
  }
  // Keys in document order, duplicates included.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& member : members) keys.push_back(member.first);
    return keys;
  }
  // A non-number item gives 0.0, the default of its number field.
  std::vector<double> Numbers() const {
    std::vector<double> numbers;
    for (const JsonValue& item : items) numbers.push_back(item.number);
    return numbers;
  }

 private:
  static const JsonValue& Missing() {
    static const JsonValue missing;
    return missing;
  }
};

class JsonText {
 public:
  // Exactly one value, with only whitespace after it; trailing text or empty input gives nullopt.
  static std::optional<JsonValue> Parse(std::string_view text) {
    JsonText parser(text);
    JsonValue value;
    if (!parser.Value(value, 0)) return std::nullopt;
    parser.SkipSpace();
    if (parser.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonText(std::string_view text) : text_(text) {}

  // Only the four whitespace characters that JSON allows.
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Take(char expected) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == expected) {
      ++at_;
      return true;
    }
    return false;
  }
  // Matches a literal at the current position without skipping space; Value skips space before
  // calling it.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    // Nesting deeper than 100 is refused, which bounds the recursion.
    if (depth > 100) return false;
    SkipSpace();
    if (at_ >= text_.size()) return false;
    const char first = text_[at_];
    if (first == '{') return Object(value, depth);
    if (first == '[') return Array(value, depth);
    if (first == '"') {
      value.kind = JsonValue::Kind::String;
      return String(value.text);
    }
    // kind stays at its default, Null.
    if (Word("null")) return true;
    for (const bool truth : {true, false}) {
      if (Word(truth ? "true" : "false")) {
        value.kind = JsonValue::Kind::Bool;
        value.boolean = truth;
        return true;
      }
    }
    // Anything else must be a number, or the parse fails.
    return Number(value);
  }

  // JSON number grammar: an optional minus, then either a lone 0 or digits. A '.' and an exponent
  // each need at least one digit. After a leading 0, any further digit is left over, so Parse
  // refuses "01".
  bool Number(JsonValue& value) {
    const std::size_t start = at_;
    auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    // The comma expression steps past the '.' and then requires digits.
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return false;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    value.kind = JsonValue::Kind::Number;
    // The exact number text is copied into a std::string so strtod gets a terminated string.
    value.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    return true;
  }

  bool String(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char byte = text_[at_++];
      if (byte == '"') return true;
      if (static_cast<unsigned char>(byte) < 0x20 || static_cast<unsigned char>(byte) >= 0x80)
        return false;
      if (byte != '\\') {
        out.push_back(byte);
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escape = text_[at_++];
      const std::string_view simple = "\"\\/bfnrt";
      const std::string_view meaning = "\"\\/\b\f\n\r\t";
      if (const std::size_t found = simple.find(escape); found != std::string_view::npos) {
        out.push_back(meaning[found]);
      } else if (escape == 'u' && at_ + 4 <= text_.size()) {
        const std::string hex(text_.substr(at_, 4));
        char* end = nullptr;
        const long code = std::strtol(hex.c_str(), &end, 16);
        if (*end != '\0' || code > 0xFF) return false;
        out.push_back(static_cast<char>(code));
        at_ += 4;
      } else {
        return false;
      }
    }
    return false;
  }

  // Starts on the '['. An empty array closes at once; a trailing comma fails because Value finds
  // ']'.
  bool Array(JsonValue& value, int depth) {
    ++at_;
    value.kind = JsonValue::Kind::Array;
    if (Take(']')) return true;
    do {
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Object(JsonValue& value, int depth) {
    ++at_;
    value.kind = JsonValue::Kind::Object;
    if (Take('}')) return true;
    do {
      SkipSpace();
      std::string key;
      // A key must be a quoted string followed by ':'.
      if (at_ >= text_.size() || text_[at_] != '"' || !String(key) || !Take(':')) return false;
      value.members.emplace_back(std::move(key), JsonValue{});
      if (!Value(value.members.back().second, depth + 1)) return false;
    } while (Take(','));
    return Take('}');
  }

  // A view of the caller's text, used only while Parse runs.
  std::string_view text_;
  std::size_t at_ = 0;
};
