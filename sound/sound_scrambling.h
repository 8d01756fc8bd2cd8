// Scrambled sound data, as sounds whose names end in z hold it: one routine scrambles and
// unscrambles, an XOR with a 14-byte key built from the seed "QUARTZO" and this constant.
#pragma once

#include <cstdint>
#include <span>

// The key's interleaving constant K: key byte 2i + 1 is i + K for seed letter i (0 to 6). The
// program and every tool that scrambles sounds for it must agree on it; it must keep every key
// byte above 0, so it lies in 1 to 249.
inline constexpr std::uint8_t kSoundKeyInterleave = 23;

// Applying it twice gives the bytes back. Byte j of the data is taken with key byte j modulo
// the key's length plus j modulo 16.
void UnscrambleSound(std::span<std::uint8_t> bytes);
