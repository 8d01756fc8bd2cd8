#include "tools/nimbet_import/storable_names.h"

#include <algorithm>

namespace {

// Printable ASCII but the bytes that open or close a quote or a parenthesis: the reader's tokens
// run on over spaces while one is open. Bytes from 0x80 up would pass the reader, but names are
// UTF-8 in model files and Shift-JIS in the scene's world, so they are replaced too.
bool StorableByte(char byte) {
  return byte > ' ' && byte < 0x7F && byte != '"' && byte != '(' && byte != ')';
}

std::string Storable(std::string_view name) {
  std::string result;
  for (const char byte : name) {
    if (StorableByte(byte)) {
      result += byte;
    } else if (result.empty() || result.back() != '_') {
      result += '_';
    }
  }
  return result;
}

}  // namespace

std::string UniqueNames::Claim(std::string_view wanted, std::string_view fallback) {
  std::string base = Storable(wanted);
  if (std::all_of(base.begin(), base.end(), [](char byte) { return byte == '_'; })) {
    base = Storable(fallback);
  }
  base.resize(std::min(base.size(), limit_));
  std::string name = base;
  for (std::size_t number = 2; taken_.count(name) != 0; ++number) {
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap (-Wrestrict) in operator+ here.
    std::string suffix(1, '_');
    suffix += std::to_string(number);
    name.assign(base, 0, limit_ - std::min(limit_, suffix.size()));
    name += suffix;
  }
  taken_.insert(name);
  return name;
}
