// How much baking one scene may cause. A baked table takes one entry per frame of the scene's
// range, and a file may ask for any range and any number of curves; past the budget a curve
// stays unbaked and is evaluated from its keys. The writer counts the same way as the reader, so
// it knows which curves the reader will bake.
#pragma once

#include <algorithm>
#include <cstdint>

class BakeBudget {
 public:
  // True, taking the curve's share, when a table for frames 0..lastFrame still fits.
  bool Take(std::int32_t lastFrame) {
    const std::int64_t entries = std::int64_t{lastFrame} + 1;
    if (entries > left_) return false;
    left_ -= std::max<std::int64_t>(entries, 0);
    return true;
  }

 private:
  std::int64_t left_ = std::int64_t{1} << 24;  // 128 MB of tables at most
};
