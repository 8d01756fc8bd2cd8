// Writes a built character into a folder as the program reads it: the scene file, its message
// file, the behaviour script, the texture files and the sounds.
#pragma once

#include <filesystem>
#include <string>

struct CharacterPackage;

// Creates the folder when it is missing and replaces the files in it. Empty on success,
// otherwise what could not be written and why.
std::string WriteCharacterFolder(const CharacterPackage& character,
                                 const std::filesystem::path& folder);
