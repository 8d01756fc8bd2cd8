/*
 * Drives LoadSettings, SaveSettings, DeleteSettings and SaveKeptSettings against a MemoryRegistry
 * and checks what they leave in its keys map. Load returns false and leaves the settings alone
 * when the settings key is missing; otherwise it applies, field by field, only values of the
 * expected type and size. Save writes 17 values, DWORDs for flags and integers and NUL-terminated
 * text for the floats, adds click_through and hide_for_full_screen only away from their defaults,
 * and leaves no Software\\Nimbet.pending key behind. The crash test stops a save at each write in
 * turn and expects a load to settle on the old or the new set as a whole.
 */
#include "viewer/viewer_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/viewer/memory_registry.h"

namespace {

// Moves most stored fields off their defaults; rotx, roty, track_head_by_wiimote, no_connect and
// the two desktop manners stay as they are and are set by the tests that need them.
ViewerSettings ChangedSettings() {
  ViewerSettings settings;
  settings.nosound = true;
  settings.mouse_trace = true;
  settings.alpha = true;
  settings.top_most = true;
  settings.winx = -300;
  settings.winy = 512;
  settings.factor_aa = 2;
  settings.factor_size = 25;
  settings.distance_height_wiimote = 12.05f;
  settings.distance_depth_wiimote = -0.5f;
  settings.angle_wiimote = 45.0f;
  settings.height_display_wiimote = 250.125f;
  settings.distance_leds_wiimote = 200.0f;
  return settings;
}

TEST(LoadSettings, NoKeyKeepsTheDefaults) {
  MemoryRegistry registry;
  ViewerSettings settings;
  // The registry has no keys at all here, so the settings key is missing.
  EXPECT_FALSE(LoadSettings(registry, settings));
  EXPECT_EQ(settings, ViewerSettings{});
  EXPECT_EQ(settings.factor_aa, 4);
  EXPECT_EQ(settings.factor_size, 10);
  EXPECT_EQ(settings.distance_height_wiimote, 200.0f);
  EXPECT_EQ(settings.distance_leds_wiimote, 135.0f);
}

TEST(LoadSettings, OneValueChangesOneField) {
  MemoryRegistry registry;
  // Setting one value creates the settings key, which alone makes Load return true.
  registry.SetDword("factor_size", 20);
  ViewerSettings settings;
  EXPECT_TRUE(LoadSettings(registry, settings));
  ViewerSettings expected;
  expected.factor_size = 20;
  EXPECT_EQ(settings, expected);
}

TEST(LoadSettings, ReadsEachKindOfValue) {
  MemoryRegistry registry;
  registry.SetDword("nosound", 1);
  // The low byte of 0x100 is zero, so only a reading of all four bytes sees the flag as on.
  registry.SetDword("alpha", 0x100);  // any nonzero value is on
  // -40 as a uint32 is 0xFFFFFFD8, stored as D8 FF FF FF, and must come back signed.
  registry.SetDword("winx", static_cast<std::uint32_t>(-40));
  registry.SetDword("factor_aa", 8);
  registry.SetText("angle_wiimote", "12.05");
  registry.SetText("distance_leds_wiimote", "-7");
  registry.SetDword("rotx", 30);  // written by a save, never restored
  ViewerSettings settings;
  // Preset to true so the test can tell that a value missing from the registry leaves its field
  // untouched.
  settings.top_most = true;
  ASSERT_TRUE(LoadSettings(registry, settings));
  EXPECT_TRUE(settings.nosound);
  EXPECT_TRUE(settings.alpha);
  EXPECT_TRUE(settings.top_most);  // absent: unchanged
  EXPECT_EQ(settings.winx, -40);
  EXPECT_EQ(settings.factor_aa, 8);
  EXPECT_EQ(settings.angle_wiimote, 12.05f);
  EXPECT_EQ(settings.distance_leds_wiimote, -7.0f);
  EXPECT_EQ(settings.rotx, 0);
}

struct WrongValueCase {
  const char* name;
  RegistryType type;
  std::vector<std::uint8_t> bytes;
};

class WrongValueTest : public testing::TestWithParam<WrongValueCase> {};

TEST_P(WrongValueTest, IsIgnored) {
  MemoryRegistry registry;
  // One malformed value in an otherwise empty key: Load still returns true because the key exists,
  // yet every field must keep its default.
  registry.Set(GetParam().name, GetParam().type, GetParam().bytes);
  ViewerSettings settings;
  ASSERT_TRUE(LoadSettings(registry, settings));
  EXPECT_EQ(settings, ViewerSettings{});
}

// The text "0" with its NUL: nonzero bytes that must not pass for a DWORD.
const std::vector<std::uint8_t> kTextZero{'0', 0};
// 1024 bytes of '7' with no NUL; the test expects the field unchanged, so an oversize text is
// dropped rather than cut to a prefix.
const std::vector<std::uint8_t> kTooLongText(1024, '7');

INSTANTIATE_TEST_SUITE_P(
    Settings, WrongValueTest,
    testing::Values(
        // A flag stored as the text "0" must not read as on because its bytes are not zero.
        WrongValueCase{"nosound", RegistryType::Text, kTextZero},
        WrongValueCase{"factor_size", RegistryType::Text, kTextZero},
        WrongValueCase{"winx", RegistryType::Dword, {1, 2}},          // short DWORD
        WrongValueCase{"winy", RegistryType::Dword, {1, 2, 3, 4, 5}}, // long DWORD
        WrongValueCase{"factor_aa", static_cast<RegistryType>(3), {2, 0, 0, 0}},  // binary
        WrongValueCase{"angle_wiimote", RegistryType::Dword, {45, 0, 0, 0}},
        WrongValueCase{"angle_wiimote", RegistryType::Text, kTooLongText}));

TEST(LoadSettings, TextWithoutTerminatorOrWithGarbageIsBounded) {
  MemoryRegistry registry;
  // Without a NUL the text ends where its bytes end, giving 45.
  registry.Set("angle_wiimote", RegistryType::Text, {'4', '5'});  // no NUL
  // Reading stops at the first NUL, so the bytes after it are never parsed and the value is 9.
  registry.Set("distance_leds_wiimote", RegistryType::Text, {'9', 0, 'x', 'y'});
  // Unlike a value of the wrong type, well-formed text that is not a number overwrites the field
  // with 0.
  registry.SetText("distance_depth_wiimote", "six hundred");
  ViewerSettings settings;
  ASSERT_TRUE(LoadSettings(registry, settings));
  EXPECT_EQ(settings.angle_wiimote, 45.0f);
  EXPECT_EQ(settings.distance_leds_wiimote, 9.0f);
  EXPECT_EQ(settings.distance_depth_wiimote, 0.0f);  // invalid text reads as 0
}

TEST(SaveSettings, WritesTheNamesTypesAndTextForms) {
  MemoryRegistry registry;
  ViewerSettings settings = ChangedSettings();
  settings.rotx = -12;
  settings.roty = 400;
  ASSERT_TRUE(SaveSettings(registry, settings));

  const auto& values = registry.keys.at(MemoryRegistry::kSettingsKey);
  // The 17 entries of the expected map below; both desktop manners are at their defaults, so
  // neither is stored.
  EXPECT_EQ(values.size(), 17u);
  EXPECT_EQ(registry.keys.count("Software\\Nimbet.pending"), 0u);
  // A DWORD value as compared below: type 4 and four bytes low byte first.
  const auto dword = [](std::uint32_t n) {
    return RegistryValue{4, {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                             static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}};
  };
  // A text value as type 1 with a trailing NUL, so "45" is {'4', '5', 0}.
  const auto text = [](std::string s) {
    RegistryValue value{1, {s.begin(), s.end()}};
    value.bytes.push_back(0);
    return value;
  };
  // Floats are written in their shortest form: 45 as "45", 250.125 as "250.125", 12.05 as "12.05".
  const std::map<std::string, RegistryValue> expected{
      {"mouse_trace", dword(1)}, {"track_head_by_wiimote", dword(0)}, {"alpha", dword(1)},
      {"top_most", dword(1)}, {"nosound", dword(1)}, {"no_connect", dword(0)},
      {"factor_size", dword(25)}, {"winx", dword(static_cast<std::uint32_t>(-300))},
      {"winy", dword(512)}, {"factor_aa", dword(2)},
      {"distance_height_wiimote", text("12.05")}, {"distance_depth_wiimote", text("-0.5")},
      {"angle_wiimote", text("45")}, {"height_display_wiimote", text("250.125")},
      {"distance_leds_wiimote", text("200")}, {"rotx", dword(static_cast<std::uint32_t>(-12))},
      {"roty", dword(400)}};
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(values.count(name), 1u);
    EXPECT_EQ(values.at(name).type, value.type);
    EXPECT_EQ(values.at(name).bytes, value.bytes);
  }
}

TEST(SaveSettings, DesktopMannersAreStoredOnlyAwayFromTheirDefaults) {
  const struct {
    bool clickThrough;
    bool hideForFullScreen;
    std::vector<std::string> stored;
  } cases[] = {
      {false, true, {}},
      {true, true, {"click_through"}},
      {false, false, {"hide_for_full_screen"}},
      {true, false, {"click_through", "hide_for_full_screen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clickThrough << c.hideForFullScreen);
    MemoryRegistry registry;
    // A first save with both manners away from their defaults stores both, so the second save must
    // also remove any that went back to its default.
    ViewerSettings everythingChanged;
    everythingChanged.click_through = true;
    everythingChanged.hide_for_full_screen = false;
    ASSERT_TRUE(SaveSettings(registry, everythingChanged));
    ViewerSettings settings;
    settings.click_through = c.clickThrough;
    settings.hide_for_full_screen = c.hideForFullScreen;
    ASSERT_TRUE(SaveSettings(registry, settings));
    const auto& values = registry.keys.at(MemoryRegistry::kSettingsKey);
    // Each of these saves stores the 17 fixed values, plus one for each manner away from its
    // default.
    EXPECT_EQ(values.size(), 17u + c.stored.size());
    for (const std::string& name : c.stored) EXPECT_EQ(values.count(name), 1u) << name;
    ViewerSettings loaded;
    ASSERT_TRUE(LoadSettings(registry, loaded));
    EXPECT_EQ(loaded, settings);
  }
}

TEST(SaveSettings, LoadGivesBackWhatWasSaved) {
  MemoryRegistry registry;
  ViewerSettings saved = ChangedSettings();
  saved.track_head_by_wiimote = true;
  saved.no_connect = true;
  saved.click_through = true;
  saved.hide_for_full_screen = false;
  ASSERT_TRUE(SaveSettings(registry, saved));
  ViewerSettings loaded;
  ASSERT_TRUE(LoadSettings(registry, loaded));
  EXPECT_EQ(loaded, saved);
}

TEST(SaveSettings, CrashAtAnyWriteLeavesTheOldOrTheNewSetWhole) {
  ViewerSettings oldSettings;
  oldSettings.winx = 10;
  oldSettings.factor_size = 5;
  oldSettings.click_through = true;  // stored in the old set, removed by the new one
  oldSettings.hide_for_full_screen = false;
  const ViewerSettings newSettings = ChangedSettings();

  // Every write of the save in turn, until a save runs to its end.
  bool finished = false;
  // writes is how many writes of the new save may land before the crash; the loop ends with the
  // first save that runs through, and the bound of 200 stops a save that never finishes.
  for (int writes = 0; !finished; ++writes) {
    ASSERT_LT(writes, 200) << "the save never finished";
    SCOPED_TRACE(writes);
    MemoryRegistry registry;
    // The old set is saved before the counter is armed, so that save cannot crash.
    ASSERT_TRUE(SaveSettings(registry, oldSettings));
    registry.writesBeforeCrash = writes;
    finished = true;
    try {
      SaveSettings(registry, newSettings);
    } catch (const MemoryRegistry::Crash&) {
      finished = false;
    }
    // Disarmed so that the loads below, and any writes they make to settle the save, do not crash.
    registry.writesBeforeCrash = -1;

    ViewerSettings loaded;
    ASSERT_TRUE(LoadSettings(registry, loaded));
    EXPECT_TRUE(loaded == oldSettings || loaded == newSettings);
    if (finished) {
      EXPECT_EQ(loaded, newSettings);
    }
    // The next load finds the same set: an interrupted save is settled once.
    ViewerSettings again;
    ASSERT_TRUE(LoadSettings(registry, again));
    EXPECT_EQ(again, loaded);
    EXPECT_EQ(registry.keys.count("Software\\Nimbet.pending"), 0u);
  }
}

TEST(DeleteSettings, RemovesTheKeySoDefaultsComeBack) {
  MemoryRegistry registry;
  ASSERT_TRUE(SaveSettings(registry, ChangedSettings()));
  // DeleteSettings removes the whole key, so Load then returns false again.
  DeleteSettings(registry);
  ViewerSettings settings;
  EXPECT_FALSE(LoadSettings(registry, settings));
  EXPECT_EQ(settings, ViewerSettings{});
}

TEST(SaveKeptSettings, SavesOverEarlierSettingsOnly) {
  MemoryRegistry registry;
  // With no settings key SaveKeptSettings returns false and creates nothing.
  EXPECT_FALSE(SaveKeptSettings(registry, ChangedSettings()));
  EXPECT_TRUE(registry.keys.empty());  // never saved: nothing is written

  ASSERT_TRUE(SaveSettings(registry, ViewerSettings{}));
  EXPECT_TRUE(SaveKeptSettings(registry, ChangedSettings()));
  ViewerSettings loaded;
  ASSERT_TRUE(LoadSettings(registry, loaded));
  EXPECT_EQ(loaded.winx, ChangedSettings().winx);

  DeleteSettings(registry);
  EXPECT_FALSE(SaveKeptSettings(registry, ChangedSettings()));  // deleted stays deleted
  EXPECT_TRUE(registry.keys.empty());
}

}  // namespace
