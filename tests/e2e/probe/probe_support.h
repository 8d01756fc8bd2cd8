// What every probe command shares: exit codes, the --name value options, and the one-line ASCII
// JSON results. Everything here lives for one run of the probe.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace probe {

constexpr int kSuccess = 0;
constexpr int kNotFound = 1;  // window, box, button, process, key or value
constexpr int kUsageError = 2;
constexpr int kWin32Failure = 3;

// The exit code of a program ended by the launcher or by `kill` without --exit-code.
constexpr UINT kStoppedExitCode = 0x4E494D;

bool IsHexDigit(wchar_t unit);

class Options {
 public:
  // Reads "--name value" pairs, decoding \uXXXX escapes in the values; false (with a message on
  // standard error) when the list is malformed.
  bool Parse(int count, wchar_t** words);

  std::optional<std::wstring> Text(const wchar_t* name) const;
  // A decimal or 0x-hexadecimal number, or the fallback when the option is absent; nullopt when
  // it is present but not a number, which the caller reports as a usage error.
  std::optional<long long> Number(const wchar_t* name, long long fallback) const;

 private:
  std::map<std::wstring, std::wstring> values_;
};

// A JSON string literal in plain ASCII.
std::string JsonString(const std::wstring& text);
// A JSON array of already formatted elements.
std::string JsonArray(const std::vector<std::string>& elements);

// One JSON object, built field by field: JsonObject().Number("pid", 8).Text("title", L"x").
class JsonObject {
 public:
  JsonObject& Number(const char* name, long long value);
  JsonObject& Bool(const char* name, bool value);
  JsonObject& Text(const char* name, const std::wstring& value);
  // Bytes as a string of hexadecimal digits, two per byte.
  JsonObject& Hex(const char* name, const std::vector<BYTE>& bytes);
  // A value already formatted as JSON.
  JsonObject& Raw(const char* name, const std::string& json);
  std::string Finish() const;
  // Prints the object as one line on standard output.
  void Print() const;

 private:
  std::string text_ = "{";
};

void PrintError(const std::string& message);

}  // namespace probe
