// The persisted settings and their home in the registry, HKEY_CURRENT_USER "Software\Nimbet".
// Field names equal the registry value names. Loading is tolerant: a value that is absent, of
// another type or of another size leaves the field as it was.
#pragma once

#include <cstdint>

class SettingsRegistry;

struct ViewerSettings {
  bool nosound = false;
  bool mouse_trace = false;
  bool track_head_by_wiimote = false;
  bool alpha = false;
  bool top_most = false;
  bool no_connect = false;
  // Stored only when it differs from this default (see viewer_settings.cpp).
  bool click_through = false;  // clicks fall through the character to the window below
  bool hide_for_full_screen = true;  // steps aside while a full-screen program has its monitor
  std::int32_t winx = 0;
  std::int32_t winy = 0;
  std::int32_t factor_aa = 4;
  std::int32_t factor_size = 10;  // window scale × 10; 0 fills the screen
  float distance_height_wiimote = 200.0f;
  float distance_depth_wiimote = 600.0f;
  float angle_wiimote = 30.0f;
  float height_display_wiimote = 305.0f;
  float distance_leds_wiimote = 135.0f;
  std::int32_t rotx = 0;  // written by a save, never read back
  std::int32_t roty = 0;
  std::int32_t mailCount = 110;  // not stored

  bool operator==(const ViewerSettings&) const = default;
};

inline constexpr const char* kSettingsKeyPath = "Software\\Nimbet";

// False when the key cannot be opened; the fields then keep their values.
bool LoadSettings(SettingsRegistry& registry, ViewerSettings& settings);

// False when the key cannot be created; nothing is written then. A save that is cut short (a
// crash, a power cut) leaves the previous set in place, or is completed by the next load.
bool SaveSettings(SettingsRegistry& registry, const ViewerSettings& settings);

void DeleteSettings(SettingsRegistry& registry);

// Saves only over settings the user saved before: the end of a Windows session keeps the last
// position that way, and never brings back settings the user deleted. False when nothing was
// saved.
bool SaveKeptSettings(SettingsRegistry& registry, const ViewerSettings& settings);
