// Values under HKEY_CURRENT_USER, read and written through the same Win32 calls the program uses,
// so a test sees exact types and bytes (`reg query` prints non-ASCII text as '?').

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "probe_commands.h"
#include "probe_support.h"

namespace probe {
namespace {

JsonObject ValueJson(HKEY key, const std::wstring& name, DWORD type,
                     const std::vector<BYTE>& data) {
  JsonObject json;
  json.Text("name", name).Number("type", type).Hex("data", data);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return json;
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  json.Text("text", text);
  // What a program using the ANSI functions reads back: under a non-Japanese locale Wine
  // converts with code page 1252, not 932. Value names here are ASCII, so a plain copy is the
  // narrow name.
  const std::string narrowName(name.begin(), name.end());
  std::vector<BYTE> narrow(data.size() + 2);
  auto size = static_cast<DWORD>(narrow.size());
  if (RegQueryValueExA(key, narrowName.c_str(), nullptr, nullptr, narrow.data(), &size) ==
      ERROR_SUCCESS) {
    narrow.resize(size);
    while (!narrow.empty() && narrow.back() == 0) narrow.pop_back();
    json.Hex("ansi", narrow);
  }
  return json;
}

std::optional<std::vector<BYTE>> ParseHex(const std::wstring& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    if (!IsHexDigit(hex[i]) || !IsHexDigit(hex[i + 1])) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(std::wcstoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  }
  return bytes;
}

struct TypedData {
  DWORD type;
  std::vector<BYTE> bytes;
};

// The value as stored: a DWORD little-endian, text as UTF-16 with its terminating zero.
std::optional<TypedData> DataFromOptions(const Options& options) {
  const std::wstring typeName = options.Text(L"type").value_or(L"");
  const std::wstring text = options.Text(L"data").value_or(L"");
  if (typeName == L"dword") {
    auto number = options.Number(L"data", 0);
    if (!number) return std::nullopt;
    const auto value = static_cast<DWORD>(*number);
    const auto* first = reinterpret_cast<const BYTE*>(&value);
    return TypedData{REG_DWORD, {first, first + sizeof value}};
  }
  if (typeName == L"sz") {
    const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
    return TypedData{REG_SZ, {first, first + (text.size() + 1) * sizeof(wchar_t)}};
  }
  if (typeName == L"binary") {
    auto bytes = ParseHex(text);
    if (!bytes) return std::nullopt;
    return TypedData{REG_BINARY, *bytes};
  }
  return std::nullopt;
}

}  // namespace

int ReadRegistryValues(const Options& options) {
  auto keyPath = options.Text(L"key");
  if (!keyPath) return kUsageError;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath->c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return kNotFound;
  }
  auto wanted = options.Text(L"name");
  bool found = false;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    auto nameLength = static_cast<DWORD>(std::size(name));
    DWORD type = 0;
    DWORD size = 0;
    if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      break;
    }
    if (wanted && *wanted != name) continue;
    std::vector<BYTE> data(size);
    RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    data.resize(size);
    ValueJson(key, name, type, data).Print();
    found = true;
  }
  RegCloseKey(key);
  // A key without values is found, and empty; a value asked for by name must exist.
  return (wanted && !found) ? kNotFound : kSuccess;
}

int WriteRegistryValue(const Options& options) {
  auto keyPath = options.Text(L"key");
  auto name = options.Text(L"name");
  auto data = DataFromOptions(options);
  if (!keyPath || !name || !options.Text(L"data") || !data) return kUsageError;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath->c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return kWin32Failure;
  }
  const LONG status = RegSetValueExW(key, name->c_str(), 0, data->type, data->bytes.data(),
                                     static_cast<DWORD>(data->bytes.size()));
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? kSuccess : kWin32Failure;
}

int DeleteRegistryKey(const Options& options) {
  auto keyPath = options.Text(L"key");
  if (!keyPath) return kUsageError;
  // Given a subkey name, RegDeleteTreeW removes that key itself with everything below it.
  const LONG status = RegDeleteTreeW(HKEY_CURRENT_USER, keyPath->c_str());
  if (status == ERROR_FILE_NOT_FOUND) return kNotFound;
  return status == ERROR_SUCCESS ? kSuccess : kWin32Failure;
}

}  // namespace probe
