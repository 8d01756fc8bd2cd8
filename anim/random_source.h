// Where the program's chance decisions get their numbers: the C library's generator, which
// start-up seeds, behind an interface so that tests script the numbers.
#pragma once

#include <cstdlib>

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A number from 0 to RAND_MAX, as rand() gives.
  virtual int Next() = 0;
};

class CRuntimeRandom final : public RandomSource {
 public:
  int Next() override { return std::rand(); }
};
