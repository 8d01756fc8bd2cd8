// A registry hive in memory, for tests of code written against SettingsRegistry. It can be told
// to fail after a number of writes, which stands for a crash in the middle of a save.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "viewer/settings_registry.h"

// Every key is an entry in keys, and each Key handed out refers straight into that entry's value
// map, so a write through a handle shows at once in keys and in Get.
class MemoryRegistry : public SettingsRegistry {
 public:
  using Values = std::map<std::string, RegistryValue, std::less<>>;

  struct Crash : std::runtime_error {
    Crash() : std::runtime_error("simulated crash") {}
  };

  // Paths map to their named values; the transparent std::less<> lets find take a string_view
  // without building a std::string.
  std::map<std::string, Values, std::less<>> keys;
  // Counts Write and Remove calls across all handles: with 2, two calls go through and the third
  // throws Crash.
  int writesBeforeCrash = -1;  // negative: never crash

  std::unique_ptr<RegistryKey> Open(std::string_view path) override {
    const auto key = keys.find(path);
    if (key == keys.end()) return nullptr;
    return std::make_unique<Key>(*this, key->second);
  }
  std::unique_ptr<RegistryKey> Create(std::string_view path) override {
    // operator[] makes an empty value map for a new path and keeps the values of an existing one.
    return std::make_unique<Key>(*this, keys[std::string(path)]);
  }
  bool Delete(std::string_view path) override {
    const auto key = keys.find(path);
    if (key == keys.end()) return false;
    keys.erase(key);
    return true;
  }

  // Stores the four bytes low byte first, so 0x100 becomes {0, 1, 0, 0}.
  void SetDword(const std::string& name, std::uint32_t number) {
    Set(name, RegistryType::Dword,
        {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
         static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)});
  }
  void SetText(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The terminating NUL is stored as part of the text value.
    bytes.push_back(0);
    Set(name, RegistryType::Text, bytes);
  }
  void Set(const std::string& name, RegistryType type, std::vector<std::uint8_t> bytes) {
    // Goes straight to the settings key, creating it if needed, and does not count toward
    // writesBeforeCrash.
    keys[kSettingsKey][name] = {static_cast<std::uint32_t>(type), std::move(bytes)};
  }
  // map::at throws std::out_of_range when the key or the name is missing.
  const RegistryValue& Get(const std::string& name) { return keys.at(kSettingsKey).at(name); }

  static constexpr const char* kSettingsKey = "Software\\Nimbet";

 private:
  class Key : public RegistryKey {
   public:
    Key(MemoryRegistry& registry, Values& values) : registry_(registry), values_(values) {}
    std::optional<RegistryValue> Read(std::string_view name, std::size_t maxBytes) override {
      const auto value = values_.find(name);
      // A value longer than maxBytes reads as absent, the same as a missing name.
      if (value == values_.end() || value->second.bytes.size() > maxBytes) return std::nullopt;
      return value->second;
    }
    bool Write(std::string_view name, const RegistryValue& value) override {
      // The check comes before any change, so a crashing write leaves the old value in place.
      if (registry_.writesBeforeCrash == 0) throw Crash();
      if (registry_.writesBeforeCrash > 0) --registry_.writesBeforeCrash;
      values_[std::string(name)] = value;
      return true;
    }
    bool Remove(std::string_view name) override {
      if (registry_.writesBeforeCrash == 0) throw Crash();
      if (registry_.writesBeforeCrash > 0) --registry_.writesBeforeCrash;
      const auto value = values_.find(name);
      // Removing an absent name still counts as a write and reports success.
      if (value != values_.end()) values_.erase(value);
      return true;
    }
    bool Flush() override { return true; }

   private:
    MemoryRegistry& registry_;
    Values& values_;
  };
};
