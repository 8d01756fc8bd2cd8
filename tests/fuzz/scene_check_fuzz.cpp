// Feeds arbitrary bytes to the authors' checker, and checks that packing and unpacking a scene
// gives back the same bytes whenever both directions accept it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/nimbet_scene/line_packing.h"
#include "tools/nimbet_scene/scene_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the stored form and whether a message file comes with the scene.
  const std::uint8_t choice = bytes[0];
  const std::string_view data(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const SceneFileForm form{(choice & 1) != 0, (choice & 2) != 0};
  const std::size_t split = (choice & 4) != 0 ? data.size() / 2 : data.size();

  SceneCheckInput input;
  input.sceneName = "fuzz.glj";
  input.sceneBytes = data.substr(0, split);
  input.form = form;
  input.messageName = "fuzz.glj.txt";
  if (split < data.size()) input.messageBytes = data.substr(split);
  input.existsBesideScene = [](const std::string& name) { return name.size() % 2 == 0; };
  CheckScene(input);

  std::string stored;
  std::string plain;
  PackingError error;
  if (PackScene(data, form.container, stored, error) &&
      UnpackScene(stored, form.container, plain, error) && plain != data) {
    std::abort();  // packing lost bytes
  }
  return 0;
}
