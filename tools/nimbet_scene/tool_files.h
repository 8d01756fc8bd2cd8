// Whole files in and out for the tool, and the paths of the files a scene names beside itself.
// Paths are narrow strings handed to the C++ streams as they are, so on Windows they are in the
// ANSI code page, as the program's own are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The scene reader holds a scene file whole and refuses larger ones; so does the tool.
inline constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t{1} << 30;

// False, with the reason in words for the user, when the file cannot be opened or read, or is
// larger than limit bytes.
bool ReadWholeFile(const std::string& path, std::uintmax_t limit, std::string& bytes,
                   std::string& reason);
// The same test without reading: for callers that hand the path to a reader of their own.
bool FileIsReadable(const std::string& path, std::uintmax_t limit, std::string& reason);
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason);

bool FileCanBeOpened(const std::string& path);

// Where the program looks for a file a scene names (a sound, an image): in the scene's folder
// unless the name is absolute. Backslashes become slashes, which every system takes, except
// where a 0x5C byte is the second byte of a Shift-JIS character.
std::string PathBesideScene(std::string_view scenePath, std::string_view name);
