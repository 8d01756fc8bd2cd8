/*
 * Tries the program's "WAVE" resources first, returning a span into the loaded image, and only
 * then opens a file and reads it whole into an owned vector. When the name cannot be opened, the
 * ".mp3" name is tried with the same handle holder, and `origin` follows whichever name was opened
 * so that read errors name the right file. FileHandle closes whatever handle is open when
 * ReadSoundBytes returns.
 */
#include "sound/sound_bytes_win32.h"

#include <windows.h>

#include "sound/sound_names.h"
#include "sound/sound_source.h"

namespace {

std::optional<std::span<const std::uint8_t>> FindWaveResource(const std::string& name) {
  // The null module handle makes the lookup search the program's own executable.
  HRSRC found = FindResourceA(nullptr, name.c_str(), "WAVE");
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, found);
  // LockResource is only reached with a loaded handle; either step failing gives nothing, so the
  // caller goes on to files.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes),
                                       SizeofResource(nullptr, found));
}

struct FileHandle {
  HANDLE handle;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

// OPEN_EXISTING fails on a missing file instead of creating one; FILE_SHARE_READ still lets other
// readers open it.
HANDLE OpenForReading(const std::string& name) {
  return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool ReadWholeFile(HANDLE file, std::vector<std::uint8_t>& bytes, std::string& error) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    error = "its size cannot be read";
    return false;
  }
  // The size is checked before the resize, so an oversized file never allocates; the limit is 32
  // << 20 = 33554432 bytes.
  if (size.QuadPart > static_cast<LONGLONG>(kMaxSoundBytes)) {
    error = "larger than " + std::to_string(kMaxSoundBytes) + " bytes";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  // ReadFile may return fewer bytes than asked, so the loop continues; a read of 0 before the end
  // stops it instead of spinning.
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read,
                  nullptr) ||
        read == 0) {
      error = "cannot be read";
      return false;
    }
    done += read;
  }
  return true;
}

}  // namespace

std::optional<SoundBytes> ReadSoundBytes(const std::string& name, std::string& error) {
  SoundBytes sound;
  // A resource wins even when a file of the same name exists.
  if (const auto resource = FindWaveResource(name)) {
    sound.resource = *resource;
    sound.origin = "resource";
    return sound;
  }
  sound.origin = name;
  FileHandle file{OpenForReading(name)};
  if (file.handle == INVALID_HANDLE_VALUE) {
    if (const std::optional<std::string> mp3 = Mp3FallbackName(name)) {
      sound.origin = *mp3;
      // The handle is only replaced while it is invalid, so no open handle is lost.
      file.handle = OpenForReading(*mp3);
    }
  }
  if (file.handle == INVALID_HANDLE_VALUE) {
    error = "no such resource or file";
    return std::nullopt;
  }
  if (!ReadWholeFile(file.handle, sound.file, error)) {
    // For example "x.mp3: cannot be read", naming the fallback file that was actually opened.
    error = sound.origin + ": " + error;
    return std::nullopt;
  }
  return sound;
}
