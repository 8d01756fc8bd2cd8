#include "scene/scene_reader.h"

#include <cstdio>
#include <fstream>

bool LoadScene(const std::string& path) {
  if (!std::ifstream(path, std::ios::binary)) {
    std::fputs("ファイルないよ\n", stderr);
    return false;
  }
  return true;
}
