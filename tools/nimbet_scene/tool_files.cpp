/*
 * Reads and writes whole files as byte strings, and resolves names a scene refers to against the
 * scene's folder. ReadWholeFile and FileIsReadable share one opening step that checks opening,
 * readability and the size limit, so they report the same reason for the same file. ReadWholeFile
 * then reads exactly the size measured there.
 */
#include "tools/nimbet_scene/tool_files.h"

#include <fstream>

#include "xml/shift_jis.h"

namespace {

// Backslash separators as slashes; a lead byte's partner is never a separator.
std::string WithSlashes(std::string_view path) {
  std::string result(path);
  for (std::size_t i = 0; i < result.size(); ++i) {
    // A Shift-JIS lead byte and the byte after it form one character, so the loop steps over that
    // second byte even when it is 0x5C.
    if (IsShiftJisLeadByte(result[i])) {
      ++i;
    } else if (result[i] == '\\') {
      result[i] = '/';
    }
  }
  return result;
}

bool IsAbsolute(std::string_view path) {
  return (!path.empty() && path[0] == '/') || (path.size() > 1 && path[1] == ':');
}

// Opens the file at its end; its size, or -1 with the reason.
std::streamoff OpenForReading(std::ifstream& file, const std::string& path, std::uintmax_t limit,
                              std::string& reason) {
  file.open(path, std::ios::binary | std::ios::ate);
  if (!file) {
    reason = "cannot open the file";
    return -1;
  }
  const std::streamoff size = file.tellg();
  // Going back to the start lets peek test for a first byte and lets ReadWholeFile read from the
  // beginning.
  file.seekg(0);
  // A folder opens, and on some systems reports a size, but yields no bytes.
  if (size < 0 || (size > 0 && file.peek() == std::ifstream::traits_type::eof())) {
    reason = "cannot read the file";
    return -1;
  }
  // The size is non-negative here, so the unsigned comparison holds; with kMaxSceneFileBytes, a
  // file of exactly 2^30 bytes still passes.
  if (static_cast<std::uintmax_t>(size) > limit) {
    reason = "the file is larger than " + std::to_string(limit) + " bytes";
    return -1;
  }
  return size;
}

}  // namespace

bool FileIsReadable(const std::string& path, std::uintmax_t limit, std::string& reason) {
  std::ifstream file;
  return OpenForReading(file, path, limit, reason) >= 0;
}

bool ReadWholeFile(const std::string& path, std::uintmax_t limit, std::string& bytes,
                   std::string& reason) {
  std::ifstream file;
  const std::streamoff size = OpenForReading(file, path, limit, reason);
  if (size < 0) return false;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  // The size is within the limit, which a 32-bit stream size holds.
  if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) {
    reason = "cannot read the file";
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    reason = "cannot create the file";
    return false;
  }
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that only shows then is still caught below.
  file.close();
  if (!file) {
    reason = "cannot write the file";
    return false;
  }
  return true;
}

bool FileCanBeOpened(const std::string& path) {
  return std::ifstream(path, std::ios::binary).is_open();
}

std::string PathBesideScene(std::string_view scenePath, std::string_view name) {
  const std::string target = WithSlashes(name);
  if (IsAbsolute(target)) return target;
  const std::string scene = WithSlashes(scenePath);
  // The part up to and including the last slash is the scene's folder. With no slash, the name is
  // returned alone. Example: scene "data\a.scn" and name "snd\b.wav" give "data/snd/b.wav".
  const std::size_t separator = scene.rfind('/');
  return separator == std::string::npos ? target : scene.substr(0, separator + 1) + target;
}
