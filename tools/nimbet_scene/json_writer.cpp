/*
 * Writes JSON text to a borrowed stream, following the caller's calls in order. Every value first
 * passes through BeforeValue, which adds a comma, then either a space in an inline container or a
 * newline and indentation in a block one, except right after a key. levels_ is a stack with one
 * entry per open container, recording whether it is inline and whether anything was written to it;
 * Open pushes an entry and Close pops it. Numbers are written as the shortest round-trip text from
 * to_chars, and non-finite values become null.
 */
#include "tools/nimbet_scene/json_writer.h"

#include <charconv>
#include <cmath>

namespace {

template <typename Value>
void WriteShortest(std::ostream& out, Value value) {
  // to_chars with no precision gives the shortest round-trip form; 64 bytes holds any double,
  // float or int64 written this way.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.write(text, result.ptr - text);
}

}  // namespace

void JsonWriter::NewLine() {
  out_.put('\n');
  // Two spaces for each open container.
  for (std::size_t i = 0; i < levels_.size(); ++i) out_ << "  ";
}

void JsonWriter::BeforeValue() {
  // A value after a key stays on the key's line, with no comma.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // A top-level value has nothing before it.
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_.put(',');
  if (level.isInline) {
    if (!level.empty) out_.put(' ');
  } else {
    NewLine();
  }
  level.empty = false;
}

void JsonWriter::Open(char bracket, bool isInline) {
  BeforeValue();
  out_.put(bracket);
  // A block container opened inside an inline one becomes inline too, so the whole inline record
  // stays on one line.
  const bool insideInline = !levels_.empty() && levels_.back().isInline;
  levels_.push_back({isInline || insideInline, true});
}

void JsonWriter::Close(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  // Runs after the pop, so the closing bracket is indented to the parent's level. Empty containers
  // close as {} or [].
  if (!level.empty && !level.isInline) NewLine();
  out_.put(bracket);
}

void JsonWriter::BeginObject() { Open('{', false); }
void JsonWriter::BeginArray() { Open('[', false); }
void JsonWriter::BeginInlineObject() { Open('{', true); }
void JsonWriter::BeginInlineArray() { Open('[', true); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  WriteEscaped(name);
  out_ << ": ";
  // Makes the next BeforeValue skip its comma and line break.
  afterKey_ = true;
}

void JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  WriteEscaped(bytes);
}

void JsonWriter::WriteEscaped(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  out_.put('"');
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    switch (byte) {
      case '"':
        out_ << "\\\"";
        continue;
      case '\\':
        out_ << "\\\\";
        continue;
      case '\n':
        out_ << "\\n";
        continue;
      case '\r':
        out_ << "\\r";
        continue;
      case '\t':
        out_ << "\\t";
        continue;
      default:
        break;
    }
    if (code < 0x20 || code >= 0x7F) {
      out_ << "\\u00" << kHex[code >> 4] << kHex[code & 0xF];
    } else {
      out_.put(byte);
    }
  }
  out_.put('"');
}

void JsonWriter::Number(double value) {
  // Null() goes through BeforeValue itself, so the comma and indentation come out as for a number.
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  WriteShortest(out_, value);
}

void JsonWriter::Number(float value) {
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  WriteShortest(out_, value);
}

void JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  WriteShortest(out_, value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ << (value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_ << "null";
}

void JsonWriter::Finish() { out_.put('\n'); }
