// What the scene writer writes besides the model's records: the settings, actions and sound list
// of a scene file, and the form the file is stored in. Shared by the writer's callers
// (scene_writer.h) and the writer's files that plan and store the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/action_table.h"

// The setting lines of a scene file besides "time:". An empty optional writes no line, so the
// reader leaves what it had (the registry's top-most flag, for instance).
struct WindowSize {
  std::int32_t width = 240;  // 1 to 16384; the reader ignores any other size
  std::int32_t height = 320;
};
struct StartupMode {
  bool playing = true;
  bool topMost = false;
};
struct RandomActionSetting {
  std::int32_t count = 0;  // random actions among ids 1..count
  std::int32_t interval = 10;
  std::int32_t jitter = 5;
};
struct RandomMessageSetting {
  std::int32_t low = 60;
  std::int32_t high = 20;
};

struct SceneDescription {
  std::int32_t firstFrame = 0;  // the "time:" range, written first: material curves are
  std::int32_t lastFrame = 0;   // baked over it as they are read
  std::optional<WindowSize> windowSize;
  std::optional<StartupMode> startupMode;
  std::optional<RandomActionSetting> randomAction;
  std::optional<RandomMessageSetting> randomMessage;
  std::string feedUrl;  // "rss:"; empty writes no line
  std::optional<bool> fullscreen;

  // The sound list as the reader leaves it: slot i plays soundList[i]. Action lines and
  // "playsound:" lines both append to it in file order, so each slot that an action's soundIndex
  // claims is written as that action's line and every other slot as a "playsound:" line. Actions
  // whose soundIndex is -1 take the slots after the list, in id order.
  std::vector<std::string> soundList;
  const ActionTable* actions = nullptr;  // every entry whose id is not -1; null for none
};

enum class SceneStorage { Plain, Scrambled };  // scrambled for paths the reader unscrambles
