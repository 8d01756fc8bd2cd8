// A streaming JSON writer for the tool's dumps: containers opened and closed in order, two-space
// indentation, and "inline" containers kept on one line for short records such as vertices. It
// borrows the stream for its lifetime and checks nothing: the caller writes a well-formed tree.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void BeginObject();
  void BeginArray();
  // On one line, as is everything inside them.
  void BeginInlineObject();
  void BeginInlineArray();
  void EndObject();
  void EndArray();

  void Key(std::string_view name);
  // Bytes from 0x80 up are written as \u0080..\u00FF, one per byte, so that any byte string (the
  // scene's Shift-JIS texts) comes out as valid JSON and its bytes can be recovered exactly.
  void String(std::string_view bytes);
  // The shortest text that reads back as the same value; null for infinities and NaN.
  void Number(double value);
  void Number(float value);
  void Integer(std::int64_t value);
  void Bool(bool value);
  void Null();
  // Closes the last line of the document.
  void Finish();

 private:
  struct Level {
    bool isInline;
    bool empty;
  };
  void BeforeValue();
  void WriteEscaped(std::string_view bytes);
  void Open(char bracket, bool isInline);
  void Close(char bracket);
  void NewLine();

  std::ostream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};
