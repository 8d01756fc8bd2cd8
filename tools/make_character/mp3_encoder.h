// MP3 files for the default character, made at build time by Debian's "lame" encoder, which
// the generator runs: the program decodes MP3 through the system's codec, and an encoder of
// our own would be far more code than the one sound that needs it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Encodes a RIFF WAVE file into an MP3 file with an ID3v2 tag in front, as many MP3 files
// have one. Empty on success, otherwise what went wrong.
std::string WriteMp3File(const std::vector<std::uint8_t>& wave, const std::filesystem::path& mp3);
