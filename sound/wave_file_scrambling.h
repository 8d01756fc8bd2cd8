// Making the files of scrambled sounds: the sound data of a PCM RIFF WAVE file scrambled, or
// unscrambled, in place, the rest of the file left as it is. The program unscrambles a sound
// after decoding it, so only PCM data can be scrambled this way.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// False, with the reason in `error` and the bytes untouched, for anything but a PCM RIFF WAVE
// file the program would load.
bool ScrambleWaveFile(std::span<std::uint8_t> file, std::string& error);
