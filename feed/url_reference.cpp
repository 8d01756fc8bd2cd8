#include "feed/url_reference.h"

#include <algorithm>
#include <optional>

namespace {

// The five parts of a URL. A part that is missing differs from an empty one: "http://a/?" has
// an empty query, "http://a/" none, and only a missing query is taken from the base.
struct UrlParts {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

bool IsAsciiLetter(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// A letter, then letters, digits, "+", "-" and ".". Anything else before the first colon makes
// the colon part of a path ("./a:b").
bool IsScheme(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text.front())) return false;
  for (const char byte : text) {
    const bool digit = byte >= '0' && byte <= '9';
    if (!IsAsciiLetter(byte) && !digit && byte != '+' && byte != '-' && byte != '.') return false;
  }
  return true;
}

// The part after the first `separator`, which is cut off the text with it; none without one.
std::optional<std::string> CutOffAfter(std::string_view& text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  std::string part(text.substr(at + 1));
  text = text.substr(0, at);
  return part;
}

UrlParts Split(std::string_view text) {
  UrlParts parts;
  parts.fragment = CutOffAfter(text, '#');
  parts.query = CutOffAfter(text, '?');
  const std::size_t colon = text.find_first_of(":/");
  if (colon != std::string_view::npos && text[colon] == ':' && IsScheme(text.substr(0, colon))) {
    parts.scheme = std::string(text.substr(0, colon));
    text = text.substr(colon + 1);
  }
  if (text.starts_with("//")) {
    text.remove_prefix(2);
    const std::size_t pathStart = std::min(text.find('/'), text.size());
    parts.authority = std::string(text.substr(0, pathStart));
    text = text.substr(pathStart);
  }
  parts.path = std::string(text);
  return parts;
}

// Drops the output's last segment with the "/" before it.
void RemoveLastSegment(std::string& output) {
  const std::size_t slash = output.rfind('/');
  output.erase(slash == std::string::npos ? 0 : slash);
}

// "." and ".." segments, read from the left: "/a/b/../c/./d" becomes "/a/c/d", and ".." never
// climbs above the root.
std::string RemoveDotSegments(std::string_view input) {
  std::string output;
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.starts_with("/../")) {
      input.remove_prefix(3);
      RemoveLastSegment(output);
    } else if (input == "/..") {
      input = "/";
      RemoveLastSegment(output);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      // The next segment, with the "/" before it when there is one.
      const std::size_t end = std::min(input.find('/', 1), input.size());
      output.append(input.substr(0, end));
      input.remove_prefix(end);
    }
  }
  return output;
}

// A relative path replaces the last segment of the base's path.
std::string MergePaths(const UrlParts& base, const std::string& relativePath) {
  if (base.authority && base.path.empty()) return "/" + relativePath;
  const std::size_t slash = base.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : base.path.substr(0, slash + 1);
  return folder + relativePath;
}

UrlParts Resolve(const UrlParts& base, const UrlParts& reference) {
  UrlParts target;
  if (reference.scheme) {
    target = reference;
    target.path = RemoveDotSegments(reference.path);
    return target;
  }
  target.scheme = base.scheme;
  target.fragment = reference.fragment;
  if (reference.authority) {
    target.authority = reference.authority;
    target.path = RemoveDotSegments(reference.path);
    target.query = reference.query;
    return target;
  }
  target.authority = base.authority;
  if (reference.path.empty()) {
    target.path = base.path;
    target.query = reference.query ? reference.query : base.query;
    return target;
  }
  target.path = RemoveDotSegments(reference.path.starts_with('/')
                                      ? reference.path
                                      : MergePaths(base, reference.path));
  target.query = reference.query;
  return target;
}

std::string Join(const UrlParts& parts) {
  std::string url;
  if (parts.scheme) url += *parts.scheme + ":";
  if (parts.authority) url += "//" + *parts.authority;
  url += parts.path;
  if (parts.query) url += "?" + *parts.query;
  if (parts.fragment) url += "#" + *parts.fragment;
  return url;
}

}  // namespace

std::string ResolveReference(std::string_view base, std::string_view reference) {
  return Join(Resolve(Split(base), Split(reference)));
}
