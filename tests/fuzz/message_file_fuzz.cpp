// Feeds arbitrary text to the message-file reader, with a few actions defined for it to attach to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_scene_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzSceneTarget scene;
  for (std::size_t id : {0u, 1u, 5u, 98u, 99u, 999u}) scene.actions[id].id = static_cast<std::int32_t>(id);
  SceneTarget target = scene.Target();
  ReadMessageText(std::string(reinterpret_cast<const char*>(bytes), size), target);
  return 0;
}
