/*
 * Backs the settings registry with real keys under HKEY_CURRENT_USER. Open and Create hand out an
 * OpenKey that owns the handle and closes it when destroyed, and values are read, written and
 * removed through that key by name. Every path and value name goes through the ANSI functions,
 * each copied into a std::string first so that the call gets a null-terminated string.
 */
#include "app/registry_win32.h"

#include <windows.h>

#include <string>

namespace {

// Owns exactly one open handle. Copying is deleted so that no two objects close the same handle.
class OpenKey : public RegistryKey {
 public:
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() override { RegCloseKey(key_); }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  // The buffer starts at maxBytes and is cut to the size the call reports. A 4-byte DWORD value
  // read with maxBytes 64 comes back as 4 bytes, together with its registry type.
  std::optional<RegistryValue> Read(std::string_view name, std::size_t maxBytes) override {
    RegistryValue value;
    value.bytes.resize(maxBytes);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(maxBytes);
    // A value larger than the buffer fails with ERROR_MORE_DATA and is treated as absent.
    if (RegQueryValueExA(key_, std::string(name).c_str(), nullptr, &type, value.bytes.data(),
                         &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.type = type;
    value.bytes.resize(size);
    return value;
  }

  bool Write(std::string_view name, const RegistryValue& value) override {
    return RegSetValueExA(key_, std::string(name).c_str(), 0, value.type, value.bytes.data(),
                          static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
  }

  // A value that is already missing counts as removed, so removing the same name twice still
  // returns true.
  bool Remove(std::string_view name) override {
    const LSTATUS status = RegDeleteValueA(key_, std::string(name).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }

  bool Flush() override { return RegFlushKey(key_) == ERROR_SUCCESS; }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> CurrentUserRegistry::Open(std::string_view path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, std::string(path).c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<OpenKey>(key);
}

// Opens the key when it exists and makes it otherwise; the non-volatile option keeps a new key
// after the system restarts.
std::unique_ptr<RegistryKey> CurrentUserRegistry::Create(std::string_view path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, std::string(path).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return std::make_unique<OpenKey>(key);
}

bool CurrentUserRegistry::Delete(std::string_view path) {
  return RegDeleteKeyA(HKEY_CURRENT_USER, std::string(path).c_str()) == ERROR_SUCCESS;
}
