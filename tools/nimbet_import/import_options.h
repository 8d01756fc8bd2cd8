// What the user chose on the command line, and what the import tells them at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Language { Japanese, English };

struct ImportOptions {
  std::string name;                // the character's name in its words; the model's when empty
  std::int32_t maxTriangles = 20000;
  Language language = Language::Japanese;
  bool motions = true;             // generate the scripted motions besides the model's clips
};

struct ImportReport {
  std::string format;
  std::int32_t meshes = 0;
  std::int64_t trianglesBefore = 0;
  std::int64_t trianglesAfter = 0;
  std::int32_t joints = 0;
  std::int32_t blendShapes = 0;
  std::int32_t textures = 0;
  std::int32_t clipActions = 0;       // actions made from the model's clips
  std::int32_t generatedActions = 0;  // actions made for it
  bool humanoid = false;
  std::vector<std::string> dropped;   // what was left out, each with why
};
