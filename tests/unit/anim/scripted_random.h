// A random source that hands out the numbers a test scripts, in order, and fails the test when
// asked for more than it was given.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "anim/random_source.h"

class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<int> numbers) : numbers_(std::move(numbers)) {}

  int Next() override {
    if (next_ >= numbers_.size()) {
      ADD_FAILURE() << "asked for random number " << next_ + 1 << " of " << numbers_.size();
      return 0;
    }
    return numbers_[next_++];
  }

  std::size_t used() const { return next_; }

 private:
  std::vector<int> numbers_;
  std::size_t next_ = 0;
};
