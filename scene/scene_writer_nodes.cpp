// The joint, camera and light sections.
#include "scene/scene_writer_records.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "scene/character_model.h"
#include "scene/scene_lexer.h"
#include "scene/scene_records.h"
#include "scene/scene_writer_curves.h"
#include "scene/scene_writer_parents.h"
#include "scene/scene_writer_plan.h"
#include "scene/scene_writer_text.h"

namespace scene_writer {
namespace {

// Points are read with w = 1, which the writer does not check.
void WritePoint(SceneText& out, std::string_view key, const Vector4& point, const Vector4& fresh) {
  // Only x, y and z are compared with a fresh record's point, so a point at its default writes no
  // line; w is neither compared nor written.
  if (point.x == fresh.x && point.y == fresh.y && point.z == fresh.z) return;
  out.Emit(Line(AttributeKey(key)).Number(point.x).Number(point.y).Number(point.z));
}

// Camera and light sections have no parent field.
void RefuseParent(SceneText& out, const MAYANODE& node) {
  // Any value but -1 is refused, yet the caller still emits the section; the first refusal stands,
  // and the text is dropped at the end.
  if (node.parent != -1) out.Refuse("has a parent, which the format cannot give it");
}

// By LightKind; "none" stands for any word the reader does not know.
constexpr std::string_view kLightKindWords[] = {"none", "ambient", "point", "directional"};
// The table is indexed by a light's kind, so this ties each LightKind value to its word;
// reordering the enum alone stops the build here.
static_assert(NoLight == 0 && AmbientLight == 1 && PointLight == 2 && DirectionalLight == 3);

}  // namespace

// Each joint gets a "joint" line naming it and any parent, then only the attributes that differ
// from a fresh JOINT, then its curves.
void WriteJoints(SceneText& out, const CharacterModel& model) {
  static const JOINT kFresh;
  static const char* const kLimitKeys[] = {
      "limit-rotate-min-x:", "limit-rotate-max-x:", "limit-rotate-min-y:",
      "limit-rotate-max-y:", "limit-rotate-min-z:", "limit-rotate-max-z:"};
  for (std::int32_t index = 0; index < model.JointCount() && !out.failed(); ++index) {
    const JOINT* joint = model.joints[index].get();
    out.Record(RecordName("joint", index, joint->name));
    if (!out.Name("name", joint->name, kNodeNameLimit)) return;
    // An empty string means a root joint; nullopt means ParentName has already refused, because
    // the parent is not earlier or a later namesake hides it.
    const std::optional<std::string> parent = ParentName(out, model.joints, index);
    if (!parent) return;
    Line header("joint");
    header.Word(joint->name);
    if (!parent->empty()) header.Word(*parent);
    out.Emit(header);
    WritePoint(out, "translation", joint->translation, kFresh.translation);
    WritePoint(out, "jointOrientation", joint->jointOrientation, kFresh.jointOrientation);
    // Limits are held in degrees and written in radians; a zero limit writes nothing, and one that
    // RadiansText cannot store refuses the joint.
    for (std::size_t i = 0; i < std::size(kLimitKeys); ++i) {
      const double degrees = joint->rotationLimits[i];
      if (degrees == 0.0) continue;
      const std::optional<std::string> radians = RadiansText(degrees);
      if (!radians) {
        out.Refuse(std::string(kLimitKeys[i]) + " holds " + UnstorableAngle(degrees));
        return;
      }
      out.Emit(Line(std::string(" ") + kLimitKeys[i]).Word(*radians));
    }
    WriteChannelCurves(out, *joint, /*withScale=*/true);
  }
}

void WriteCameras(SceneText& out, const CharacterModel& model, const Plan& plan) {
  static const CAMERA kFresh;
  // When the plan finds that the last camera is the "persp" the reader builds for itself, that
  // camera is left out. MakePlan only sets the flag for a non-empty list, so the subtraction
  // cannot wrap.
  const std::size_t count = model.cameras.size() - (plan.omitLastCamera ? 1 : 0);
  for (std::size_t index = 0; index < count && !out.failed(); ++index) {
    const CAMERA* camera = model.cameras[index].get();
    out.Record(RecordName("camera", index, camera->name));
    if (!out.Name("name", camera->name, kCameraNameLimit, kLastOnItsLine)) return;
    RefuseParent(out, *camera);
    out.Emit(Line("camera").Word(camera->name));
    const std::array<double, 3>& background = camera->backgroundColor;
    // The whole colour is compared, so one differing component writes all three.
    if (background != kFresh.backgroundColor) {
      out.Emit(Line(" color:").Number(background[0]).Number(background[1]).Number(background[2]));
    }
    if (camera->vfov != kFresh.vfov) out.Emit(Line(" vfov").Number(camera->vfov));
    WriteChannelCurves(out, *camera, /*withScale=*/false);
  }
}

void WriteLights(SceneText& out, const CharacterModel& model) {
  static const LIGHT kFresh;
  for (std::size_t index = 0; index < model.lights.size() && !out.failed(); ++index) {
    const LIGHT* light = model.lights[index].get();
    out.Record(RecordName("light", index, light->name));
    if (!out.Name("name", light->name, kNameLimit, kLastOnItsLine)) return;
    RefuseParent(out, *light);
    // The kind is checked before it indexes kLightKindWords; values 0 to 3 pass, and 0 is written
    // as "none".
    if (light->kind < 0 || light->kind >= static_cast<std::int32_t>(std::size(kLightKindWords))) {
      out.Refuse("its kind " + std::to_string(light->kind) + " is none of the four");
      return;
    }
    // Only the alpha is compared here; it is never written, and the refusal does not stop the line
    // below from being emitted.
    if (light->color[3] != kFresh.color[3]) {
      out.Refuse("its colour has an alpha, which the format cannot give it");
    }
    // The reader narrows the intensity to a float, so values beyond that range are refused.
    if (!WithinFloatRange(light->intensity)) {
      out.Refuse("its intensity lies beyond the float range");
    }
    out.Emit(Line("light").Word(kLightKindWords[light->kind]).Word(light->name));
    // "intensity" scales the colour read so far, so it comes first, while that is still black.
    if (light->intensity != kFresh.intensity) {
      out.Emit(Line(" intensity").Number(light->intensity));
    }
    if (light->color != kFresh.color) {
      out.Emit(Line(" color").Float(light->color[0]).Float(light->color[1]).Float(light->color[2]));
    }
    WriteChannelCurves(out, *light, /*withScale=*/false);
  }
}

}  // namespace scene_writer
