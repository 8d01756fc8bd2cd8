// Feeds a base URL and a redirect's Location, split at the first line break, to the reference
// resolver, as a hostile server could: it must return, and within the length of what it joins
// (a merged path gains at most the "/" in front of it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "feed/url_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineBreak = input.find('\n');
  const std::string_view base = input.substr(0, lineBreak);
  const std::string_view reference =
      lineBreak == std::string_view::npos ? std::string_view() : input.substr(lineBreak + 1);
  if (ResolveReference(base, reference).size() > base.size() + reference.size() + 1) {
    __builtin_trap();
  }
  return 0;
}
