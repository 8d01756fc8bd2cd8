// The files a model brings: the model file itself and the files it names beside it (a .gltf's
// buffers, an .obj's material library, images). Names come from the file, so from anyone: they
// are looked for inside the model's folder only, never at an absolute path or above the folder,
// and every file is refused before it is read when it is larger than the caller allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::string error;     // "no such file", "cannot read the file", ... ; empty on success
  bool missing = false;  // the error is that there is no such file
};

FileBytes ReadBoundedFile(const std::filesystem::path& path, std::uint64_t maxBytes);

// Where a file named `name` (UTF-8, slashes or backslashes) by a model in `folder` is: the
// relative name under the folder, or nothing for an absolute name or one that leaves the folder.
std::optional<std::filesystem::path> PathInFolder(const std::filesystem::path& folder,
                                                  std::string_view name);

// The places to try, in order, for a file a model names: the name as given, then (for files
// written on another machine, "C:\Users\artist\skin.png") its last part alone, and for either
// a name with %-escapes ("my%20skin.png", as URIs write it) the unescaped name.
std::vector<std::filesystem::path> CandidatePaths(const std::filesystem::path& folder,
                                                  std::string_view name);

// A path as UTF-8 text, for messages.
std::string PathText(const std::filesystem::path& path);
