#include "feed/feed_links.h"

#include <algorithm>

#include "xml/ascii_case.h"

namespace {

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Quotes and backslashes could change how the shell or a browser splits the text; anything
// outside printable ASCII has no place in a URL written as it goes on the wire.
bool IsUrlByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value > 0x20 && value < 0x7F && byte != '"' && byte != '\\';
}

}  // namespace

std::optional<std::string> AcceptedWebLink(std::string_view text) {
  const std::string_view link = Trimmed(text);
  std::size_t hostStart = 0;
  if (StartsWithIgnoringAsciiCase(link, "http://")) hostStart = 7;
  else if (StartsWithIgnoringAsciiCase(link, "https://")) hostStart = 8;
  else return std::nullopt;
  if (!std::all_of(link.begin(), link.end(), IsUrlByte)) return std::nullopt;
  const std::string_view host = link.substr(hostStart, link.find_first_of("/?#", hostStart) - hostStart);
  // A host must name a machine: not empty, not only a port or credentials.
  if (host.empty() || host.front() == ':' || host.front() == '@' || host.back() == '@') {
    return std::nullopt;
  }
  return std::string(link);
}

std::optional<std::string> DroppedFeedUrl(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  return AcceptedWebLink(trimmed.substr(0, trimmed.find_first_of("\r\n")));
}
