/*
 * Builds the scene and message texts first, so a failure in either returns before any file is
 * written. Then it writes the scene, message file and script, then each texture encoded as TGA in
 * its own layout, stopping at the first failure and leaving earlier files in place. Every error
 * comes back prefixed with the file it concerns; the result is empty on success.
 */
#include "tools/make_character/character_files.h"

#include <fstream>

#include "tools/make_character/character_package.h"
#include "tools/make_character/message_file.h"

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // The stream's state is checked after close, so a failed open, write or final flush all land
  // here.
  if (!file) error = path.string() + ": cannot be written";
  return error.empty();
}

std::string WriteCharacterFiles(const CharacterPackage& character,
                                const std::filesystem::path& folder) {
  const SceneWriteResult scene =
      WriteScene(character.model, character.scene, SceneStorage::Scrambled);
  if (!scene.ok()) return std::string(kSceneFileName) + ": " + scene.error;
  const MessageFileText messages = WriteMessageFile(
      character.actions, character.startupMessage, character.startupMessageSeconds);
  if (!messages.error.empty()) return std::string(kMessageFileName) + ": " + messages.error;

  std::string error;
  // The || chain stops at the first failed write, so the later files are not attempted.
  if (!WriteFileBytes(folder / kSceneFileName, scene.text, error) ||
      !WriteFileBytes(folder / kMessageFileName, messages.text, error) ||
      !WriteFileBytes(folder / kScriptFileName, WriteMessageScript(character.script), error)) {
    return error;
  }
  for (const TextureFile& texture : character.textures) {
    const TgaEncoding encoding = EncodeTga(texture.image, texture.layout);
    if (!encoding.error.empty()) return texture.fileName + ": " + encoding.error;
    const std::string_view bytes(reinterpret_cast<const char*>(encoding.bytes.data()),
                                 encoding.bytes.size());
    if (!WriteFileBytes(folder / texture.fileName, bytes, error)) return error;
  }
  return {};
}
