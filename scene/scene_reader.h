// Reading the character's scene file at start-up.
#pragma once

#include <string>

// False, with a line on standard error, when the scene file cannot be opened; start-up then
// reports it and ends. The file's records are not interpreted yet: the character model and the
// parser that fills it grow here.
bool LoadScene(const std::string& path);
