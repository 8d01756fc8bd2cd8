// Feeds arbitrary bytes to the scene reader as a plain, a scrambled and a container file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_scene_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the stored form, as the path's extension does.
  static const char* const kPaths[] = {"fuzz.txt", "fuzz.glj", "fuzz.glk"};
  const std::string path = std::string("/nonexistent/") + kPaths[bytes[0] % 3];
  FuzzSceneTarget scene;
  SceneTarget target = scene.Target();
  ReadSceneData(std::vector<char>(bytes + 1, bytes + size), path, target);
  return 0;
}
