/*
 * Turns a scene light's record into its fixed-function settings at one frame: its rotate curves
 * turn a fixed direction, and its kind picks which colour slots receive its colour.
 */
#include "render/light_setup.h"

#include "maths/curve.h"
#include "maths/matrix.h"

namespace {

constexpr ColorRGBA kBlack{0, 0, 0, 0};
constexpr ColorRGBA kSpecularGrey{0.8f, 0.8f, 0.8f, 0};

// A light with no curve for an axis is not rotated about that axis.
double CurveOr(const std::unique_ptr<ANIM>& curve, std::int32_t frame) {
  return curve ? EvaluateCurve(*curve, frame) : 0.0;
}

}  // namespace

LightSetup LightSetupAt(const LIGHT& light, std::int32_t frame) {
  LightSetup setup;
  // rotateZ · rotateY · rotateX applied to the default direction.
  Matrix4 turn;
  // Z is taken first and each later factor is multiplied on after it, giving the Z · Y · X product
  // described above.
  SetRotationZ(CurveOr(light.rotateZ, frame), turn);
  Matrix4 factor;
  SetRotationY(CurveOr(light.rotateY, frame), factor);
  PostMultiply(turn, factor);
  SetRotationX(CurveOr(light.rotateX, frame), factor);
  PostMultiply(turn, factor);
  Vector4 direction{0, 0, 1, 0};
  TransformPoint(direction, turn);
  setup.position = {static_cast<float>(direction.x), static_cast<float>(direction.y),
                    static_cast<float>(direction.z), 0.0f};

  switch (light.kind) {
    case AmbientLight:
      setup.setsColours = true;
      setup.ambient = light.color;
      // An ambient light contributes nothing diffuse or specular.
      setup.diffuse = setup.specular = kBlack;
      break;
    case PointLight:
    case DirectionalLight:
      setup.setsColours = true;
      setup.ambient = kBlack;
      setup.diffuse = light.color;
      setup.specular = kSpecularGrey;
      break;
    // Other kinds leave setsColours false, so only the direction is set.
    default:
      break;
  }
  return setup;
}
