// `nimbet-scene check`: a linter for scene files. It makes its own pass over the lines, with the
// reader's lexer and line scrambling, and reports what the reader would silently pass over or
// mis-read, each finding with its line. The results are plain values the caller owns.
#pragma once

#include <string>

#include "tools/nimbet_scene/check_records.h"

SceneCheckResult CheckScene(const SceneCheckInput& input);

// Reads the scene file and its message file and checks them, files named beside the scene
// looked for in its folder. False, with the reason, when the scene file cannot be read.
bool CheckSceneFile(const std::string& path, SceneCheckResult& result, std::string& reason);

// "FILE:LINE: message [tag]"
std::string FormatFinding(const Finding& finding);
