// `nimbet-scene dump`: a scene file read by the program's own reader and written out as one JSON
// document, so that authors can see what the program will make of their file.
#pragma once

#include <ostream>
#include <string>

#include "tools/nimbet_scene/record_json.h"

// Reads the scene, and after it its message files as the program does, and writes the result.
// False, with the reason, when the scene file cannot be read; nothing is written then.
bool DumpSceneFile(const std::string& path, const DumpOptions& options, std::ostream& out,
                   std::string& reason);
