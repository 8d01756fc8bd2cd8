// Writes the files every character folder holds: the scene file, its message file, the behaviour
// script and the texture files. The default character's generator adds its sounds after them; the
// importer writes only these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct CharacterPackage;

// The folder must exist; files of the same names are replaced. Empty on success, otherwise what
// could not be written and why.
std::string WriteCharacterFiles(const CharacterPackage& character,
                                const std::filesystem::path& folder);

// Writes bytes to a file, replacing it; false with `error` set when that fails.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error);
