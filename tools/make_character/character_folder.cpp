/*
 * Creates the folder, then writes the shared files through WriteCharacterFiles, then each sound in
 * order, returning the first error and stopping there.
 */
#include "tools/make_character/character_folder.h"

#include <string_view>
#include <system_error>

#include "sound/sound_names.h"
#include "sound/wave_file_scrambling.h"
#include "tools/make_character/character_files.h"
#include "tools/make_character/character_package.h"
#include "tools/make_character/mp3_encoder.h"

namespace {

std::string WriteSound(const SoundFile& sound, const std::filesystem::path& folder) {
  // Every sound starts as WAVE bytes; the storage only decides what happens to them before
  // writing.
  std::vector<std::uint8_t> wave = EncodeWav(sound.clip);
  std::string error;
  switch (sound.storage) {
    case SoundStorage::Wave:
      break;
    case SoundStorage::Scrambled:
      // Scrambling rewrites the bytes in place before they are written under the sound's own name.
      if (!ScrambleWaveFile(wave, error)) return sound.fileName + ": " + error;
      break;
    case SoundStorage::Mp3BesideWave: {
      // A WAVE file of the name, left by an earlier generator, would be played instead.
      std::error_code ignored;
      std::filesystem::remove(folder / sound.fileName, ignored);
      const std::optional<std::string> mp3 = Mp3FallbackName(sound.fileName);
      if (!mp3) return sound.fileName + ": not a \".wav\" name, so no MP3 is looked for";
      // This case writes only the MP3 under the fallback name and returns that writer's error,
      // skipping the WAVE write below.
      return WriteMp3File(wave, folder / *mp3);
    }
  }
  const std::string_view bytes(reinterpret_cast<const char*>(wave.data()), wave.size());
  // The return value is not needed: `error` alone carries the result back.
  WriteFileBytes(folder / sound.fileName, bytes, error);
  return error;
}

}  // namespace

std::string WriteCharacterFolder(const CharacterPackage& character,
                                 const std::filesystem::path& folder) {
  std::error_code failure;
  // Passing an error_code keeps this from throwing; an existing folder is not a failure.
  std::filesystem::create_directories(folder, failure);
  if (failure) return folder.string() + ": " + failure.message();

  if (std::string error = WriteCharacterFiles(character, folder); !error.empty()) return error;
  for (const SoundFile& sound : character.sounds) {
    if (std::string soundError = WriteSound(sound, folder); !soundError.empty()) return soundError;
  }
  return {};
}
