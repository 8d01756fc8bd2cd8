#include "tools/make_character/character_folder.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "sound/sound_names.h"
#include "sound/wave_file_scrambling.h"
#include "tools/make_character/character_package.h"
#include "tools/make_character/message_file.h"
#include "tools/make_character/mp3_encoder.h"

namespace {

bool WriteBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) error = path.string() + ": cannot be written";
  return error.empty();
}

template <typename Bytes>
std::string_view View(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string WriteSound(const SoundFile& sound, const std::filesystem::path& folder) {
  std::vector<std::uint8_t> wave = EncodeWav(sound.clip);
  std::string error;
  switch (sound.storage) {
    case SoundStorage::Wave:
      break;
    case SoundStorage::Scrambled:
      if (!ScrambleWaveFile(wave, error)) return sound.fileName + ": " + error;
      break;
    case SoundStorage::Mp3BesideWave: {
      // A WAVE file of the name, left by an earlier generator, would be played instead.
      std::error_code ignored;
      std::filesystem::remove(folder / sound.fileName, ignored);
      const std::optional<std::string> mp3 = Mp3FallbackName(sound.fileName);
      if (!mp3) return sound.fileName + ": not a \".wav\" name, so no MP3 is looked for";
      return WriteMp3File(wave, folder / *mp3);
    }
  }
  WriteBytes(folder / sound.fileName, View(wave), error);
  return error;
}

}  // namespace

std::string WriteCharacterFolder(const CharacterPackage& character,
                                 const std::filesystem::path& folder) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) return folder.string() + ": " + failure.message();

  const SceneWriteResult scene =
      WriteScene(character.model, character.scene, SceneStorage::Scrambled);
  if (!scene.ok()) return std::string(kSceneFileName) + ": " + scene.error;
  const MessageFileText messages = WriteMessageFile(
      character.actions, character.startupMessage, character.startupMessageSeconds);
  if (!messages.error.empty()) return std::string(kMessageFileName) + ": " + messages.error;

  std::string error;
  if (!WriteBytes(folder / kSceneFileName, scene.text, error) ||
      !WriteBytes(folder / kMessageFileName, messages.text, error) ||
      !WriteBytes(folder / kScriptFileName, WriteMessageScript(character.script), error)) {
    return error;
  }
  for (const TextureFile& texture : character.textures) {
    const TgaEncoding encoding = EncodeTga(texture.image, texture.layout);
    if (!encoding.error.empty()) return texture.fileName + ": " + encoding.error;
    if (!WriteBytes(folder / texture.fileName, View(encoding.bytes), error)) return error;
  }
  for (const SoundFile& sound : character.sounds) {
    if (std::string soundError = WriteSound(sound, folder); !soundError.empty()) return soundError;
  }
  return {};
}
