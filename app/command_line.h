// The scene file path given on the command line.
#pragma once

#include <string>

inline constexpr char kDefaultScenePath[] = "data.glj";

// The whole command-line text is the path; an empty one means "data.glj". A path wrapped in
// double quotes, as Explorer and shortcuts pass paths with spaces, is used without them.
std::string ScenePathFromCommandLine(const char* commandLine);
