// The settings' registry on the real one: keys below HKEY_CURRENT_USER.
#pragma once

#include "viewer/settings_registry.h"

class CurrentUserRegistry : public SettingsRegistry {
 public:
  std::unique_ptr<RegistryKey> Open(std::string_view path) override;
  std::unique_ptr<RegistryKey> Create(std::string_view path) override;
  bool Delete(std::string_view path) override;
};
