// Which texts from outside the program may become a web request or be opened with the shell: a
// feed item's link on a double-click, and text dropped on the character. Only an absolute
// http:// or https:// URL qualifies; a file path, UNC path, javascript: or a relative link never
// reaches the shell or the HTTP client.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text, without surrounding white space, when it is an absolute http:// or https:// URL
// (scheme in any letter case) with a host, made of printable ASCII without quotes, backslashes
// or spaces; nothing otherwise.
std::optional<std::string> AcceptedWebLink(std::string_view text);

// A dropped text's URL: its first line (browsers drop "url\ntitle"), accepted as above.
std::optional<std::string> DroppedFeedUrl(std::string_view text);
