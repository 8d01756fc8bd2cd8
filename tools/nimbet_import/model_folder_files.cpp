/*
 * Reads the files a model brings and resolves the names it gives them. ReadBoundedFile checks that
 * the path exists, that it is not a folder and that it is within the size limit before it
 * allocates and reads. CandidatePaths turns one name into variants (as written, its last part,
 * %-unescaped) and passes each through PathInFolder, dropping duplicates. PathInFolder refuses
 * absolute names, names with a colon and names that climb out of the folder. Text and paths are
 * converted through u8string in both directions.
 */
#include "tools/nimbet_import/model_folder_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Building from u8string reads the bytes as UTF-8 on every platform; invalid UTF-8 may throw,
// which PathInFolder catches.
fs::path PathOfUtf8(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// A name as the file gives it, with its separators as slashes.
std::string WithSlashes(std::string_view name) {
  std::string result(name);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// After WithSlashes only '/' separates parts: "a/b/c.png" gives "c.png", and a name without a
// slash is returned whole.
std::string_view LastPart(std::string_view name) {
  const std::size_t separator = name.find_last_of('/');
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" as a space; a '%' not followed by two hex digits stays.
std::string Unescaped(std::string_view name) {
  std::string result;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The bound needs two characters after the '%', so "a%2" stays as it is, while "my%20skin"
    // becomes "my skin"; an unescaped name still goes through PathInFolder.
    if (name[i] == '%' && i + 2 < name.size()) {
      const int high = HexDigit(name[i + 1]);
      const int low = HexDigit(name[i + 2]);
      if (high >= 0 && low >= 0) {
        result.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    result.push_back(name[i]);
  }
  return result;
}

}  // namespace

FileBytes ReadBoundedFile(const fs::path& path, std::uint64_t maxBytes) {
  FileBytes result;
  std::error_code error;
  // The error_code overload does not throw; a failed status counts as no file.
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    result.error = "no such file";
    result.missing = true;
    return result;
  }
  if (fs::is_directory(status)) {
    result.error = "a folder, not a file";
    return result;
  }
  // The size is known before anything is allocated, so a file above maxBytes is refused without
  // reading it.
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) {
    result.error = "cannot read the file (" + error.message() + ")";
    return result;
  }
  if (size > maxBytes) {
    result.error = "larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  std::ifstream file(path, std::ios::binary);
  result.bytes.resize(static_cast<std::size_t>(size));
  // A short read fails the stream; the bytes are cleared so a failure never returns partial data.
  if (!file || !file.read(reinterpret_cast<char*>(result.bytes.data()),
                          static_cast<std::streamsize>(size))) {
    result.bytes.clear();
    result.error = "cannot read the file";
  }
  return result;
}

std::optional<fs::path> PathInFolder(const fs::path& folder, std::string_view name) {
  const std::string relative = WithSlashes(name);
  // A colon makes a drive ("C:"), a scheme ("file:", "http:") or a Windows stream: never a file
  // beside the model.
  if (folder.empty() || relative.empty() || relative.front() == '/' ||
      relative.find(':') != std::string::npos) {
    return std::nullopt;
  }
  try {
    const fs::path normal = PathOfUtf8(relative).lexically_normal();
    // Normalising exposes climbs: "a/../../x" becomes "../x" and is refused, while "a/../b"
    // becomes "b" and is accepted.
    if (normal.empty() || normal.has_root_path() || *normal.begin() == "..") return std::nullopt;
    return folder / normal;
  } catch (const std::exception&) {
    return std::nullopt;  // not UTF-8: Windows' paths cannot hold it
  }
}

std::vector<fs::path> CandidatePaths(const fs::path& folder, std::string_view name) {
  const std::string slashed = WithSlashes(name);
  std::vector<std::string> names{slashed, std::string(LastPart(slashed))};
  // The count is fixed at the two original names, so unescaped names added in the loop are not
  // unescaped again. For "C:\Users\artist\my%20skin.png", the two variants with the drive are
  // refused for their colon, leaving folder/my%20skin.png and folder/my skin.png.
  for (std::size_t i = 0, count = names.size(); i < count; ++i) {
    if (names[i].find('%') != std::string::npos) names.push_back(Unescaped(names[i]));
  }
  std::vector<fs::path> paths;
  for (const std::string& candidate : names) {
    const std::optional<fs::path> path = PathInFolder(folder, candidate);
    // A name without folders gives the same path as its last part, so that path is kept only once.
    if (path && std::find(paths.begin(), paths.end(), *path) == paths.end()) {
      paths.push_back(*path);
    }
  }
  return paths;
}

std::string PathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
