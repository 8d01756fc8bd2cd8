#include "scene/scene_lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

bool IsSceneSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
         byte == '\r';
}

int CountWords(const char* line) {
  int words = 0;
  const char* position = line;
  while (*position != '\0') {
    while (*position != '\0' && IsSceneSpace(*position)) ++position;
    while (*position != '\0' && !IsSceneSpace(*position)) ++position;
    ++words;
  }
  return words;
}

namespace {

// Where the token starting at `start` ends: at white space outside double quotes and
// parentheses, or at the end of the line.
const char* TokenEnd(const char* start) {
  bool quoted = false;
  int depth = 0;
  const char* end = start;
  for (; *end != '\0'; ++end) {
    const char byte = *end;
    if (IsSceneSpace(byte) && !quoted && depth == 0) break;
    if (byte == '"') quoted = !quoted;
    if (byte == '(') ++depth;
    if (byte == ')') --depth;
  }
  return end;
}

const char* SkipSpace(const char* cursor) {
  while (*cursor != '\0' && IsSceneSpace(*cursor)) ++cursor;
  return cursor;
}

const char* SkipBlanks(const char* cursor) {
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
  return cursor;
}

}  // namespace

std::string NextToken(const char*& cursor, std::size_t limit) {
  const char* start = SkipSpace(cursor);
  const char* end = TokenEnd(start);
  cursor = SkipBlanks(end);
  return std::string(start, std::min(static_cast<std::size_t>(end - start), limit));
}

double NextNumber(const char*& cursor) {
  const char* start = SkipSpace(cursor);
  const char* end = TokenEnd(start);
  cursor = SkipBlanks(end);
  const char* cut = start + std::min(static_cast<std::size_t>(end - start), kNumberTokenLimit);
  // from_chars reads the plain decimal numbers that fill scene files several times faster than
  // strtod, to the same correctly rounded value. The forms it reads otherwise or not at all go
  // to strtod: a leading plus, hexadecimal (from_chars stops at the x), a value out of range,
  // infinity and not-a-number.
  double value = 0.0;
  const auto [stop, error] = std::from_chars(start, cut, value);
  if (error == std::errc{} && *stop != 'x' && *stop != 'X' && std::isfinite(value)) return value;
  // No number form holds white space, so strtod never reads past the token's end and can work
  // on the line itself; only a token cut at its limit must be converted as cut.
  if (cut == end) return std::strtod(start, nullptr);
  return std::strtod(std::string(start, cut).c_str(), nullptr);
}

std::int32_t NextInt(const char*& cursor) {
  const double value = std::trunc(NextNumber(cursor));
  // Beyond 64 bits a conversion has no value; such numbers read as 0 rather than at random.
  if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(
      static_cast<std::uint64_t>(static_cast<std::int64_t>(value))));
}

std::int32_t ReadLeadingInt(const char* text) {
  while (IsSceneSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  std::uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<std::uint32_t>(*text - '0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}
