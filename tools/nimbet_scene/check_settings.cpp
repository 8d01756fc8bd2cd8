// The setting lines, which the reader recognises by their key wherever they stand.
#include <cstring>

#include "tools/nimbet_scene/check_state.h"

namespace {

// Reports only when materialCurveLine is nonzero, that is, when a material curve line came
// earlier; while it is 0 the line passes.
void CheckTime(CheckState& state, const std::vector<std::string>&) {
  if (state.materialCurveLine == 0) return;
  Report(state, state.lineNumber, "time-after-curve",
         "time: comes after the material curve of line " + Number(state.materialCurveLine) +
             ", which the reader baked over the frame range known before it");
}

// The "nn" pattern in kSettings gives exactly two values, so values[0] and values[1] are always
// present. For example, 20000 x 600 fails the upper bound and 0 x 600 fails the lower one.
void CheckWindowSize(CheckState& state, const std::vector<std::string>& values) {
  // The reader keeps the default size unless both sides are within this.
  constexpr std::int32_t kMaxWindowSide = 16384;
  const std::int32_t width = IntValue(values[0]);
  const std::int32_t height = IntValue(values[1]);
  if (width > 0 && height > 0 && width <= kMaxWindowSide && height <= kMaxWindowSide) return;
  Report(state, state.lineNumber, "ignored-value",
         "window size " + Number(width) + " x " + Number(height) +
             " is ignored: each side must be 1 to " + Number(kMaxWindowSide));
}

void NoteSound(CheckState& state, const std::vector<std::string>& values) {
  // An empty name is not recorded, so it is never checked against existsBesideScene.
  if (!values[0].empty()) state.soundUses.push_back({state.lineNumber, values[0]});
}

// One setting key, the ReadValues pattern for its values, and an optional extra check on the
// values read. With nullptr, the token and number findings from reading are the whole check.
struct SettingForm {
  const char* key;
  const char* values;  // as ReadValues takes them
  void (*check)(CheckState&, const std::vector<std::string>&);
};

// Keys carry their trailing colon and must match the line's key exactly, case included.
const SettingForm kSettings[] = {
    {"time:", "nn", CheckTime},
    {"windowsize:", "nn", CheckWindowSize},
    {"startupmode:", "nn", nullptr},
    {"region:", "l", nullptr},
    {"randomAction:", "nnn", nullptr},
    {"randomMessage:", "nn", nullptr},
    {"rss:", "u", nullptr},
    {"fullscreen:", "n", nullptr},
    {"playsound:", "l", NoteSound},
};

}  // namespace

bool CheckSettingLine(CheckState& state, const std::string& key) {
  for (const SettingForm& form : kSettings) {
    if (key != form.key) continue;
    // Values are read even when there is no check, so that their tokens still get checked.
    const std::vector<std::string> values = ReadValues(state, form.values);
    if (form.check != nullptr) form.check(state, values);
    return true;
  }
  return false;
}
