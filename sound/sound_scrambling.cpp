#include "sound/sound_scrambling.h"

#include <array>
#include <cstring>

namespace {

constexpr char kSeed[] = "QUARTZO";
static_assert(kSoundKeyInterleave >= 1 && kSoundKeyInterleave + sizeof kSeed - 2 <= 255,
              "a key byte of 0 would cut the key short");

}  // namespace

void UnscrambleSound(std::span<std::uint8_t> bytes) {
  // Built at run time, so the key never stands whole in the program file.
  std::array<char, 64> key{};
  for (std::size_t i = 0; i + 1 < sizeof kSeed; ++i) {
    key[2 * i] = kSeed[i];
    key[2 * i + 1] = static_cast<char>(i + kSoundKeyInterleave);
  }
  const std::size_t keyLength = std::strlen(key.data());
  for (std::size_t j = 0; j < bytes.size(); ++j) {
    const auto mask = static_cast<std::uint8_t>(static_cast<std::uint8_t>(key[j % keyLength]) + j % 16);
    bytes[j] ^= mask;
  }
}
