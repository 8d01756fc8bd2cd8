// How much baking one scene may cause. A baked table takes one entry per frame of the scene's
// range, and a file may ask for any range and any number of curves; past the budget a curve
// stays unbaked and is evaluated from its keys. The writer counts the same way as the reader, so
// it knows which curves the reader will bake.
#pragma once

#include <algorithm>
#include <cstdint>

// Sized from a large character: 100 joints, each with all nine channel curves animated over
// 10 000 frames, bake 100 × 9 × 10 001 = 9 000 900 samples (72 MB of doubles), and as many
// meshes animating their translation, material and envelope curves add about as much again.
// 2^25 = 33 554 432 samples, 256 MiB of tables, hold that with nearly twice the room, and are
// still all that a hostile file can make the reader allocate for baking.
inline constexpr std::int64_t kBakeBudgetSamples = std::int64_t{1} << 25;
inline constexpr std::int64_t kBakeBudgetBytes = kBakeBudgetSamples * std::int64_t{sizeof(double)};

class BakeBudget {
 public:
  // True, taking the curve's share, when a table for frames 0..lastFrame still fits; a curve
  // that does not fit takes nothing.
  bool Take(std::int32_t lastFrame) {
    const std::int64_t entries = std::int64_t{lastFrame} + 1;
    if (entries > left_) return false;
    left_ -= std::max<std::int64_t>(entries, 0);
    return true;
  }

 private:
  std::int64_t left_ = kBakeBudgetSamples;
};
