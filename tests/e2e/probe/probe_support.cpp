#include "probe_support.h"

#include <cstdio>
#include <cwchar>

namespace probe {

bool IsHexDigit(wchar_t unit) {
  return (unit >= L'0' && unit <= L'9') || (unit >= L'a' && unit <= L'f') ||
         (unit >= L'A' && unit <= L'F');
}

namespace {

// Any backslash not starting \uXXXX is kept, so ordinary Windows paths need no escaping.
std::wstring DecodeEscapes(const std::wstring& text) {
  std::wstring decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 5 < text.size() && text[i + 1] == L'u' &&
        IsHexDigit(text[i + 2]) && IsHexDigit(text[i + 3]) && IsHexDigit(text[i + 4]) &&
        IsHexDigit(text[i + 5])) {
      decoded += static_cast<wchar_t>(std::wcstoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      // Skips the 'u' and the four digits; the loop's own ++i steps past the last one.
      i += 5;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

bool Options::Parse(int count, wchar_t** words) {
  for (int i = 0; i < count; i += 2) {
    const std::wstring name = words[i];
    // A name needs at least "--" plus one character and a following value, so an odd word count
    // such as a lone "--cwd" fails the whole parse.
    if (name.size() < 3 || name.compare(0, 2, L"--") != 0 || i + 1 >= count) {
      PrintError("expected --option value pairs");
      return false;
    }
    // A repeated option overwrites the earlier value, so the last one wins.
    values_[name.substr(2)] = DecodeEscapes(words[i + 1]);
  }
  return true;
}

std::optional<std::wstring> Options::Text(const wchar_t* name) const {
  auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::optional<long long> Options::Number(const wchar_t* name, long long fallback) const {
  auto text = Text(name);
  if (!text) return fallback;
  // An option given as "" is malformed rather than falling back to the default.
  if (text->empty()) return std::nullopt;
  wchar_t* end = nullptr;
  // Unsigned parsing for the positive case, so 0xFFFFFFFFFFFFFFFF (an LPARAM of -1) is accepted.
  const long long value = (*text)[0] == L'-'
                              ? std::wcstoll(text->c_str(), &end, 0)
                              : static_cast<long long>(std::wcstoull(text->c_str(), &end, 0));
  // Base 0 accepts decimal, 0x hex and leading-zero octal ("010" is 8); any trailing text, as in
  // "12px", rejects the whole value.
  if (*end != L'\0') return std::nullopt;
  return value;
}

// Characters outside printable ASCII become \uXXXX escapes of their UTF-16 units (surrogate pairs
// stay valid JSON), so the output does not depend on any code page.
std::string JsonString(const std::wstring& text) {
  std::string json = "\"";
  for (wchar_t unit : text) {
    if (unit == L'"' || unit == L'\\') {
      json += '\\';
      json += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
      json += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
      json += escape;
    }
  }
  json += '"';
  return json;
}

std::string JsonArray(const std::vector<std::string>& elements) {
  std::string json = "[";
  for (const std::string& element : elements) {
    // The comma goes before every element except the first, while json still holds only "[".
    if (json.size() > 1) json += ',';
    json += element;
  }
  json += ']';
  return json;
}

JsonObject& JsonObject::Number(const char* name, long long value) {
  return Raw(name, std::to_string(value));
}

JsonObject& JsonObject::Bool(const char* name, bool value) {
  return Raw(name, value ? "true" : "false");
}

JsonObject& JsonObject::Text(const char* name, const std::wstring& value) {
  return Raw(name, JsonString(value));
}

JsonObject& JsonObject::Hex(const char* name, const std::vector<BYTE>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string json = "\"";
  for (BYTE value : bytes) {
    // High nibble first, so the byte 0xA5 becomes "a5".
    json += kDigits[value >> 4];
    json += kDigits[value & 0x0F];
  }
  json += '"';
  return Raw(name, json);
}

JsonObject& JsonObject::Raw(const char* name, const std::string& json) {
  // A comma is added only once text_ holds more than one character, which separates every pair
  // after the first.
  text_ += text_.size() > 1 ? ",\"" : "\"";
  text_ += name;
  text_ += "\":";
  text_ += json;
  return *this;
}

std::string JsonObject::Finish() const { return text_ + "}"; }

// Flushed at once: the harness reads a launcher's lines while the launcher still runs.
void JsonObject::Print() const {
  std::fputs(Finish().c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "nimbet-probe: %s\n", message.c_str());
}

}  // namespace probe
