// The bytes of a sound that a scene names: a "WAVE" resource of the program, else the file of
// that name, else, for a name ending in ".wav", the ".mp3" file beside it. Resource bytes are
// borrowed from the program's image for its whole run; file bytes are owned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SoundBytes {
  std::span<const std::uint8_t> resource;  // empty unless the sound is a resource
  std::vector<std::uint8_t> file;
  std::string origin;  // "resource" or the name of the file read

  std::span<const std::uint8_t> Bytes() const {
    return resource.empty() ? std::span<const std::uint8_t>(file) : resource;
  }
};

// Nothing, with the reason in `error`, when no resource or file of that name can be read or
// the file is larger than the largest sound file loaded.
std::optional<SoundBytes> ReadSoundBytes(const std::string& name, std::string& error);
