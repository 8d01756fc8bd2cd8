// The part of the registry that the settings use: one user hive in which keys are opened,
// created and deleted by path, and values read and written by name. The program's Win32 layer
// implements it on HKEY_CURRENT_USER; tests implement it in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class RegistryType : std::uint32_t {
  // The Win32 type codes, so the Win32 layer passes them through unchanged.
  Text = 1,   // REG_SZ
  Dword = 4,  // REG_DWORD
};

struct RegistryValue {
  std::uint32_t type = 0;           // a RegistryType code, or any other the hive holds
  std::vector<std::uint8_t> bytes;  // the stored data, never more than the caller's size limit
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // The value, or nothing when it is absent or larger than maxBytes.
  virtual std::optional<RegistryValue> Read(std::string_view name, std::size_t maxBytes) = 0;
  virtual bool Write(std::string_view name, const RegistryValue& value) = 0;
  // True when the value is gone, whether it was there or not.
  virtual bool Remove(std::string_view name) = 0;
  // Returns once everything written so far is on disk.
  virtual bool Flush() = 0;
};

class SettingsRegistry {
 public:
  virtual ~SettingsRegistry() = default;
  // Both return null when the key cannot be opened or created.
  virtual std::unique_ptr<RegistryKey> Open(std::string_view path) = 0;
  virtual std::unique_ptr<RegistryKey> Create(std::string_view path) = 0;
  virtual bool Delete(std::string_view path) = 0;
};
