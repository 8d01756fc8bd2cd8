#include "viewer/viewer_settings.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "viewer/number_text.h"
#include "viewer/settings_registry.h"

namespace {

// A save first writes the whole set here and marks it complete, and only then overwrites the
// real key. A load that finds a complete set here finishes the interrupted copy; an incomplete
// one is discarded, since the real key was not touched yet.
constexpr const char* kPendingKeyPath = "Software\\Nimbet.pending";
constexpr const char* kCompleteMarker = "complete";

// Text values of 1024 bytes or more are refused, as a fixed 1024-byte buffer would refuse them.
constexpr std::size_t kMaxTextBytes = 1023;

struct FlagValue {
  const char* name;
  bool ViewerSettings::*field;
};
struct IntegerValue {
  const char* name;
  std::int32_t ViewerSettings::*field;
};
struct NumberValue {
  const char* name;
  float ViewerSettings::*field;
};

// In the order a save writes them.
constexpr std::array kFlags{
    FlagValue{"mouse_trace", &ViewerSettings::mouse_trace},
    FlagValue{"track_head_by_wiimote", &ViewerSettings::track_head_by_wiimote},
    FlagValue{"alpha", &ViewerSettings::alpha},
    FlagValue{"top_most", &ViewerSettings::top_most},
    FlagValue{"nosound", &ViewerSettings::nosound},
    FlagValue{"no_connect", &ViewerSettings::no_connect},
};
constexpr std::array kIntegers{
    IntegerValue{"factor_size", &ViewerSettings::factor_size},
    IntegerValue{"winx", &ViewerSettings::winx},
    IntegerValue{"winy", &ViewerSettings::winy},
    IntegerValue{"factor_aa", &ViewerSettings::factor_aa},
};
constexpr std::array kNumbers{
    NumberValue{"distance_height_wiimote", &ViewerSettings::distance_height_wiimote},
    NumberValue{"distance_depth_wiimote", &ViewerSettings::distance_depth_wiimote},
    NumberValue{"angle_wiimote", &ViewerSettings::angle_wiimote},
    NumberValue{"height_display_wiimote", &ViewerSettings::height_display_wiimote},
    NumberValue{"distance_leds_wiimote", &ViewerSettings::distance_leds_wiimote},
};
// Values of the desktop manners, written only when they differ from their defaults and removed
// when a save finds them at the default: a user who never changes them keeps exactly the set of
// values above in the key.
struct OptionalFlagValue {
  const char* name;
  bool ViewerSettings::*field;
  bool byDefault;
};
constexpr std::array kOptionalFlags{
    OptionalFlagValue{"click_through", &ViewerSettings::click_through, false},
    OptionalFlagValue{"hide_for_full_screen", &ViewerSettings::hide_for_full_screen, true},
};
constexpr std::array kViewAngles{
    IntegerValue{"rotx", &ViewerSettings::rotx},
    IntegerValue{"roty", &ViewerSettings::roty},
};

RegistryValue DwordValue(std::uint32_t number) {
  RegistryValue value{static_cast<std::uint32_t>(RegistryType::Dword), std::vector<std::uint8_t>(4)};
  for (int i = 0; i < 4; ++i) value.bytes[i] = static_cast<std::uint8_t>(number >> (8 * i));
  return value;
}

RegistryValue TextValue(const std::string& text) {
  RegistryValue value{static_cast<std::uint32_t>(RegistryType::Text), {text.begin(), text.end()}};
  value.bytes.push_back(0);
  return value;
}

std::optional<std::uint32_t> ReadDword(RegistryKey& key, const char* name) {
  const auto value = key.Read(name, 4);
  if (!value || value->type != static_cast<std::uint32_t>(RegistryType::Dword) ||
      value->bytes.size() != 4) {
    return std::nullopt;
  }
  std::uint32_t number = 0;
  for (int i = 0; i < 4; ++i) number |= std::uint32_t{value->bytes[i]} << (8 * i);
  return number;
}

std::optional<std::string> ReadText(RegistryKey& key, const char* name) {
  const auto value = key.Read(name, kMaxTextBytes);
  if (!value || value->type != static_cast<std::uint32_t>(RegistryType::Text)) return std::nullopt;
  const auto& bytes = value->bytes;
  const auto* nul = static_cast<const std::uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()));
  return std::string(bytes.data(), nul ? nul : bytes.data() + bytes.size());
}

void ReadValues(RegistryKey& key, ViewerSettings& settings) {
  for (const auto& flag : kFlags) {
    if (const auto number = ReadDword(key, flag.name)) settings.*flag.field = *number != 0;
  }
  for (const auto& flag : kOptionalFlags) {
    if (const auto number = ReadDword(key, flag.name)) settings.*flag.field = *number != 0;
  }
  for (const auto& integer : kIntegers) {
    if (const auto number = ReadDword(key, integer.name)) {
      settings.*integer.field = static_cast<std::int32_t>(*number);
    }
  }
  for (const auto& number : kNumbers) {
    if (const auto text = ReadText(key, number.name)) settings.*number.field = TextToNumber(*text);
  }
}

void WriteValues(RegistryKey& key, const ViewerSettings& settings) {
  for (const auto& flag : kFlags) key.Write(flag.name, DwordValue(settings.*flag.field ? 1 : 0));
  for (const auto& integer : kIntegers) {
    key.Write(integer.name, DwordValue(static_cast<std::uint32_t>(settings.*integer.field)));
  }
  for (const auto& number : kNumbers) {
    key.Write(number.name, TextValue(NumberToText(settings.*number.field)));
  }
  for (const auto& angle : kViewAngles) {
    key.Write(angle.name, DwordValue(static_cast<std::uint32_t>(settings.*angle.field)));
  }
  for (const auto& flag : kOptionalFlags) {
    if (settings.*flag.field == flag.byDefault) {
      key.Remove(flag.name);
    } else {
      key.Write(flag.name, DwordValue(settings.*flag.field ? 1 : 0));
    }
  }
}

// Copies every value a save writes, as stored, so rotx and roty survive the hand-over too.
void CopyValues(RegistryKey& from, RegistryKey& to) {
  auto copy = [&](const char* name, std::size_t maxBytes) {
    if (const auto value = from.Read(name, maxBytes)) to.Write(name, *value);
  };
  for (const auto& flag : kFlags) copy(flag.name, 4);
  for (const auto& integer : kIntegers) copy(integer.name, 4);
  for (const auto& number : kNumbers) copy(number.name, kMaxTextBytes);
  for (const auto& angle : kViewAngles) copy(angle.name, 4);
  // An optional value the save left out is at its default: the real key loses it too.
  for (const auto& flag : kOptionalFlags) {
    if (const auto value = from.Read(flag.name, 4)) {
      to.Write(flag.name, *value);
    } else {
      to.Remove(flag.name);
    }
  }
}

void FinishInterruptedSave(SettingsRegistry& registry) {
  const auto pending = registry.Open(kPendingKeyPath);
  if (!pending) return;
  if (ReadDword(*pending, kCompleteMarker) == 1u) {
    const auto key = registry.Create(kSettingsKeyPath);
    if (!key) return;  // keep the pending set for a later attempt
    CopyValues(*pending, *key);
    key->Flush();
  }
  registry.Delete(kPendingKeyPath);
}

}  // namespace

bool LoadSettings(SettingsRegistry& registry, ViewerSettings& settings) {
  FinishInterruptedSave(registry);
  const auto key = registry.Open(kSettingsKeyPath);
  if (!key) return false;
  ReadValues(*key, settings);
  return true;
}

bool SaveSettings(SettingsRegistry& registry, const ViewerSettings& settings) {
  {
    const auto pending = registry.Create(kPendingKeyPath);
    if (!pending) return false;
    WriteValues(*pending, settings);
    pending->Flush();
    pending->Write(kCompleteMarker, DwordValue(1));
    pending->Flush();
  }
  const auto key = registry.Create(kSettingsKeyPath);
  if (!key) {
    registry.Delete(kPendingKeyPath);
    return false;
  }
  WriteValues(*key, settings);
  key->Flush();
  registry.Delete(kPendingKeyPath);
  return true;
}

void DeleteSettings(SettingsRegistry& registry) {
  registry.Delete(kPendingKeyPath);
  registry.Delete(kSettingsKeyPath);
}

bool SaveKeptSettings(SettingsRegistry& registry, const ViewerSettings& settings) {
  if (!registry.Open(kSettingsKeyPath)) return false;
  return SaveSettings(registry, settings);
}
