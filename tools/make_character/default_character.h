// The default character that ships with the program, built in memory. The scene writer and the
// folder writer turn it into files; the tests read those back and compare them with this
// description.
#pragma once

#include <memory>

#include "tools/make_character/character_package.h"

// Throws std::logic_error when one of the character's own texts cannot be written in Shift-JIS,
// a mistake in this program rather than in any input.
std::unique_ptr<CharacterPackage> BuildDefaultCharacter();
