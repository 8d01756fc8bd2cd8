#include "tools/make_character/camera_and_lights.h"

#include <array>
#include <memory>

#include "maths/angles.h"
#include "maths/curve.h"
#include "scene/character_model.h"

void Aim(MAYANODE& node, double pitch, double heading) {
  node.rotateX = OneKeyCurve(StorableDegrees(pitch));
  node.rotateY = OneKeyCurve(StorableDegrees(heading));
  node.rotateZ = OneKeyCurve(0.0);
}

void AddPerspCameraAndLights(CharacterModel& model) {
  auto persp = std::make_unique<CAMERA>();
  persp->name = "persp";
  persp->vfov = 30.0;
  persp->backgroundColor = {0.62, 0.8, 0.95};
  persp->translateX = OneKeyCurve(kPerspPosition.x);
  persp->translateY = OneKeyCurve(kPerspPosition.y);
  persp->translateZ = OneKeyCurve(kPerspPosition.z);
  Aim(*persp, 0.0, 0.0);
  model.AddCamera(std::move(persp));

  // A soft ambient light, a key light from the upper left and a cool rim from behind on the
  // right. Lights shine along their turned z axis; where they stand does not matter.
  const auto light = [&](const char* name, LightKind kind, std::array<float, 3> colour,
                         double pitch, double heading) {
    auto record = std::make_unique<LIGHT>();
    record->name = name;
    record->kind = kind;
    record->intensity = 1.0;
    record->color = {colour[0], colour[1], colour[2], 0.0f};
    Aim(*record, pitch, heading);
    model.AddLight(std::move(record));
  };
  light("ambient", AmbientLight, {0.5f, 0.48f, 0.5f}, 0.0, 0.0);
  light("key", DirectionalLight, {0.78f, 0.76f, 0.72f}, -30.0, -25.0);
  light("rim", PointLight, {0.35f, 0.38f, 0.48f}, -10.0, 120.0);
}
