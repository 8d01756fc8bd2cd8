#include "render/mesh_material.h"

#include <algorithm>

#include "maths/curve.h"

namespace {

// The largest specular exponent the fixed-function pipeline takes; a larger one would be refused
// and leave the previous mesh's in effect.
constexpr float kMaxShininess = 128.0f;

float CurveAt(const ANIM& curve, std::int32_t frame) {
  return static_cast<float>(EvaluateCurve(curve, frame));
}

}  // namespace

MeshMaterial MaterialAt(const MESH& mesh, std::int32_t frame) {
  MeshMaterial material;
  material.diffuse = mesh.color;
  const float diffuseFactor = mesh.diffuse ? CurveAt(*mesh.diffuse, frame) : 0.0f;
  const ANIM* components[] = {mesh.colorR.get(), mesh.colorG.get(), mesh.colorB.get()};
  for (int channel = 0; channel < 3; ++channel) {
    if (components[channel]) {
      material.diffuse[channel] = CurveAt(*components[channel], frame) * diffuseFactor;
    }
  }
  material.gain = mesh.opacity ? CurveAt(*mesh.opacity, frame) : 1.0f;
  material.diffuse[3] *= material.gain;
  if (mesh.alphaOffset) material.diffuse[3] += CurveAt(*mesh.alphaOffset, frame);

  material.specular = mesh.specularColor;
  // NaN fails both comparisons of clamp's contract; it goes to 0 like any other unusable value.
  material.shininess = mesh.cosinePower >= 0.0f ? std::min(mesh.cosinePower, kMaxShininess) : 0.0f;
  material.ambient = mesh.ambientColor;
  material.emission = mesh.incandescence;
  return material;
}
