#include "scene/scene_writer_plan.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "maths/angles.h"
#include "maths/curve.h"
#include "scene/bake_budget.h"
#include "scene/character_model.h"
#include "scene/scene_description.h"
#include "scene/scene_records.h"
#include "scene/scene_writer_curves.h"

namespace scene_writer {
namespace {

// A mesh's translation at frame 1 as the reader will work it out: material curves take their
// share of the bake budget as they are read, then the meshes' translate curves theirs, and a
// curve past the budget is evaluated from its keys, which can give another value.
class FrameOneEvaluator {
 public:
  FrameOneEvaluator(std::int32_t firstFrame, std::int32_t lastFrame)
      : firstFrame_(firstFrame), lastFrame_(lastFrame) {}

  // Whether the reader bakes the next curve; takes its share when it does.
  bool Take() { return budget_.Take(lastFrame_); }

  double ValueAtFrameOne(const ANIM& curve) {
    ANIM copy = curve;
    copy.baked.clear();
    if (Take()) BakeCurve(copy, firstFrame_, lastFrame_);
    return EvaluateCurve(copy, 1);
  }

 private:
  BakeBudget budget_;
  std::int32_t firstFrame_;
  std::int32_t lastFrame_;
};

std::array<const ANIM*, 6> MaterialCurves(const MESH& mesh) {
  return {mesh.opacity.get(), mesh.alphaOffset.get(), mesh.colorR.get(),
          mesh.colorG.get(),  mesh.colorB.get(),      mesh.diffuse.get()};
}

bool SameKeys(const ANIM* curve, const ANIM& expected) {
  return curve != nullptr && curve->keyTimes == expected.keyTimes &&
         curve->keyValues == expected.keyValues && curve->inAngles == expected.inAngles &&
         curve->outAngles == expected.outAngles;
}

// The camera "persp" the reader builds for a file without one, framing the bounding box it grew
// from the "v" lines of the BBX meshes; the same arithmetic, step by step in the same types.
bool IsReaderDefaultCamera(const CAMERA& camera, const std::array<float, 3>& low,
                           const std::array<float, 3>& high) {
  std::array<float, 3> centre{};
  for (std::size_t axis = 0; axis < 3; ++axis) centre[axis] = (low[axis] + high[axis]) / 2.0f;
  const double vfov = static_cast<double>(37.84f);
  const double halfAngle = DegreesToRadians(vfov / 2.0);
  const double distance = centre[2] - (double{high[2]} - low[2]) / 2.0 -
                          (double{high[1]} - low[1]) / (2.0 * std::tan(halfAngle));
  const double depth = std::isfinite(distance) ? distance : 0.0;
  return camera.name == "persp" && camera.parent == -1 && camera.vfov == vfov &&
         camera.backgroundColor == std::array<double, 3>{} && !camera.scaleX && !camera.scaleY &&
         !camera.scaleZ && SameKeys(camera.translateX.get(), *OneKeyCurve(centre[0])) &&
         SameKeys(camera.translateY.get(), *OneKeyCurve(centre[1])) &&
         SameKeys(camera.translateZ.get(), *OneKeyCurve(depth)) &&
         SameKeys(camera.rotateX.get(), *OneKeyCurve(0.0)) &&
         SameKeys(camera.rotateY.get(), *OneKeyCurve(0.0)) &&
         SameKeys(camera.rotateZ.get(), *OneKeyCurve(0.0));
}

}  // namespace

Plan MakePlan(const CharacterModel& model, const SceneDescription& scene) {
  Plan plan;
  FrameOneEvaluator frameOne(scene.firstFrame, scene.lastFrame);
  for (const auto& mesh : model.meshes) {
    for (const ANIM* curve : MaterialCurves(*mesh)) {
      if (curve != nullptr) frameOne.Take();
    }
  }
  // Bounding-box meshes grow the box with the values as written, before the offset comes off.
  CharacterModel box;
  for (const auto& mesh : model.meshes) {
    Point& offset = plan.meshOffsets.emplace_back();
    const ANIM* translations[3] = {mesh->translateX.get(), mesh->translateY.get(),
                                   mesh->translateZ.get()};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (translations[axis] && CurveIsWhole(*translations[axis])) {
        offset[axis] = frameOne.ValueAtFrameOne(*translations[axis]);
      }
    }
    if (mesh->name != "BBX") continue;
    for (const VERTEX& position : mesh->positions) {
      const std::optional<double> x = ValueBeforeOffset(position.rest.x, offset[0]);
      const std::optional<double> y = ValueBeforeOffset(position.rest.y, offset[1]);
      const std::optional<double> z = ValueBeforeOffset(position.rest.z, offset[2]);
      if (x && y && z && WithinFloatRange(*x) && WithinFloatRange(*y) && WithinFloatRange(*z)) {
        box.GrowBoundingBox(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z));
      }
    }
  }
  const auto& cameras = model.cameras;
  if (!cameras.empty()) {
    const auto persp = std::count_if(cameras.begin(), cameras.end(),
                                     [](const auto& camera) { return camera->name == "persp"; });
    plan.omitLastCamera = persp == 1 && IsReaderDefaultCamera(*cameras.back(), box.boundingBoxMin,
                                                              box.boundingBoxMax);
  }
  return plan;
}

}  // namespace scene_writer
