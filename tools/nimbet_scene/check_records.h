// What a scene check is given and what it finds, as plain values the caller owns. Shared by the
// check's callers (scene_check.h) and the state of one run (check_state.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/line_scrambling.h"

struct Finding {
  std::string file;       // the scene or its message file, as named in the input
  std::int64_t line = 0;  // 1-based; lines end at CR, LF or CR LF
  std::string tag;        // the kind of finding, one stable word such as "unknown-key"
  std::string message;
};

struct SceneCheckInput {
  std::string sceneName;
  std::string_view sceneBytes;
  SceneFileForm form;
  std::string messageName;                       // the message file, scene name + ".txt"
  std::optional<std::string_view> messageBytes;  // none when there is no message file
  // Whether a file the scene names (a sound, an image) exists beside the scene.
  std::function<bool(const std::string& name)> existsBesideScene;
};

struct SceneCheckResult {
  std::vector<Finding> findings;  // in file order, then line order
  std::int64_t unlisted = 0;      // findings past the listing limit, counted only
};

// A broken file yields at most this many listed findings; the rest are counted.
inline constexpr std::size_t kMaxListedFindings = 10000;
