#include "tools/nimbet_import/vrm_extensions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/nimbet_import/glb_container.h"
#include "tools/nimbet_import/gltf_document.h"
#include "xml/ascii_case.h"

// [SECTION] Reading JSON values that may have any type.
// [SECTION] The glTF lists the extensions point into, and what both versions read alike.
// [SECTION] VRM 0.x: the "VRM" extension.
// [SECTION] VRM 1.0: the "VRMC_vrm" extension and "VRMC_materials_mtoon" materials.

namespace {

using nlohmann::json;

// [SECTION] Reading JSON values that may have any type --------------------------------------

// The value at a path of members, or nullptr where a step is missing or not an object.
template <typename... Keys>
const json* At(const json* value, Keys... keys) {
  ((value = value == nullptr ? nullptr : Member(*value, keys)), ...);
  return value;
}

const json* ObjectAt(const json* value, const char* key) {
  const json* member = At(value, key);
  return member != nullptr && member->is_object() ? member : nullptr;
}

// Arrays and objects to walk over; anything else walks over nothing.
const json& Elements(const json* value, json::value_t kind) {
  static const json kNone;
  return value != nullptr && value->type() == kind ? *value : kNone;
}
const json& ArrayOf(const json* value) { return Elements(value, json::value_t::array); }
const json& ObjectOf(const json* value) { return Elements(value, json::value_t::object); }

std::string TextOf(const json* value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<double> NumberOf(const json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const double number = value->get<double>();
  return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// An index into a list of `count` entries, or nothing when it is no whole number in range.
std::optional<std::int32_t> IndexOf(const json* value, std::size_t count) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  const std::optional<std::uint64_t> index = IndexValue(value);
  if (!index || *index >= count || *index > kLargest) return std::nullopt;
  return static_cast<std::int32_t>(*index);
}

// [SECTION] The glTF lists, and what both versions read alike ------------------------------

// The glTF document's own lists, which the extensions' indices point into.
struct GltfLists {
  std::vector<std::string> nodeNames;
  std::vector<std::string> meshNames;
  std::vector<std::string> materialNames;
  std::vector<std::int32_t> nodeMeshes;        // per node, its mesh or -1
  std::vector<std::size_t> meshMorphCounts;    // per mesh, its morph targets
};

std::vector<std::string> NamesOf(const json& document, const char* list) {
  std::vector<std::string> names;
  for (const json& entry : ArrayOf(At(&document, list))) {
    names.push_back(TextOf(At(&entry, "name")));
  }
  return names;
}

GltfLists ReadLists(const json& document) {
  GltfLists lists;
  lists.nodeNames = NamesOf(document, "nodes");
  lists.meshNames = NamesOf(document, "meshes");
  lists.materialNames = NamesOf(document, "materials");
  for (const json& node : ArrayOf(At(&document, "nodes"))) {
    lists.nodeMeshes.push_back(IndexOf(At(&node, "mesh"), lists.meshNames.size()).value_or(-1));
  }
  // Every primitive of a mesh has the same number of targets; the first one's count serves.
  for (const json& mesh : ArrayOf(At(&document, "meshes"))) {
    const json& primitives = ArrayOf(At(&mesh, "primitives"));
    lists.meshMorphCounts.push_back(
        primitives.empty() ? 0 : ArrayOf(At(&primitives.front(), "targets")).size());
  }
  return lists;
}

// A morph target bind, or nothing when its mesh or target does not exist or its weight is no
// number. `fullWeight` is the weight that means fully on (100 in 0.x files, 1 in 1.0 files);
// a bind without a weight is fully on.
std::optional<VrmMorphBind> MorphBind(std::optional<std::int32_t> mesh, const json& bind,
                                      const GltfLists& lists, double fullWeight) {
  if (!mesh) return std::nullopt;
  const auto morph = IndexOf(At(&bind, "index"),
                             lists.meshMorphCounts[static_cast<std::size_t>(*mesh)]);
  const json* weightValue = At(&bind, "weight");
  const auto weight = weightValue == nullptr ? std::optional(fullWeight) : NumberOf(weightValue);
  if (!morph || !weight) return std::nullopt;
  return VrmMorphBind{*mesh, *morph, std::clamp(*weight / fullWeight, 0.0, 1.0)};
}

// A preset's first definition with a bind counts; one that binds nothing is left out.
void AddExpression(VrmExtensions& vrm, Expression expression, std::vector<VrmMorphBind> binds) {
  if (binds.empty()) return;
  for (const VrmExpression& known : vrm.expressions) {
    if (known.expression == expression) return;
  }
  vrm.expressions.push_back({expression, std::move(binds)});
}

void AddBone(VrmExtensions& vrm, std::string_view name, std::optional<std::int32_t> node) {
  struct BoneName {
    const char* name;
    HumanBone bone;
  };
  // The names are the same in both versions.
  static constexpr BoneName kBones[] = {
      {"hips", HumanBone::Hips}, {"spine", HumanBone::Spine}, {"chest", HumanBone::Chest},
      {"upperChest", HumanBone::UpperChest}, {"neck", HumanBone::Neck},
      {"head", HumanBone::Head}, {"leftEye", HumanBone::LeftEye},
      {"rightEye", HumanBone::RightEye}, {"jaw", HumanBone::Jaw},
      {"leftShoulder", HumanBone::LeftShoulder}, {"leftUpperArm", HumanBone::LeftUpperArm},
      {"leftLowerArm", HumanBone::LeftLowerArm}, {"leftHand", HumanBone::LeftHand},
      {"rightShoulder", HumanBone::RightShoulder}, {"rightUpperArm", HumanBone::RightUpperArm},
      {"rightLowerArm", HumanBone::RightLowerArm}, {"rightHand", HumanBone::RightHand},
      {"leftUpperLeg", HumanBone::LeftUpperLeg}, {"leftLowerLeg", HumanBone::LeftLowerLeg},
      {"leftFoot", HumanBone::LeftFoot}, {"leftToes", HumanBone::LeftToes},
      {"rightUpperLeg", HumanBone::RightUpperLeg}, {"rightLowerLeg", HumanBone::RightLowerLeg},
      {"rightFoot", HumanBone::RightFoot}, {"rightToes", HumanBone::RightToes},
  };
  if (!node) return;
  for (const BoneName& known : kBones) {
    if (!EqualsIgnoringAsciiCase(name, known.name)) continue;
    for (const VrmBone& bone : vrm.bones) {
      if (bone.bone == known.bone) return;
    }
    vrm.bones.push_back({known.bone, *node});
    return;
  }
}

struct PresetName {
  const char* name;
  Expression expression;
};

std::optional<Expression> PresetOf(std::string_view name, std::span<const PresetName> presets) {
  for (const PresetName& preset : presets) {
    if (EqualsIgnoringAsciiCase(name, preset.name)) return preset.expression;
  }
  return std::nullopt;
}

// [SECTION] VRM 0.x -------------------------------------------------------------------------

// 0.x has no "surprised"; its "neutral", "lookup" and the other look presets are no expressions.
constexpr PresetName kVrm0Presets[] = {
    {"blink", Expression::Blink}, {"blink_l", Expression::BlinkLeft},
    {"blink_r", Expression::BlinkRight}, {"a", Expression::Aa}, {"i", Expression::Ih},
    {"u", Expression::Ou}, {"e", Expression::Ee}, {"o", Expression::Oh},
    {"joy", Expression::Happy}, {"angry", Expression::Angry}, {"sorrow", Expression::Sad},
    {"fun", Expression::Relaxed},
};

// Outline widths are in centimetres. In screen mode the number is a share of the screen's height
// instead; taken as centimetres it gives an outline of about the same look on a character of a
// person's size, which is all a still outline can keep.
double Vrm0OutlineWidth(const json& material) {
  if (TextOf(At(&material, "shader")) != "VRM/MToon") return 0.0;
  const json* properties = At(&material, "floatProperties");
  const double mode = NumberOf(At(properties, "_OutlineWidthMode")).value_or(0.0);
  const double width = NumberOf(At(properties, "_OutlineWidth")).value_or(0.0);
  if (std::lround(mode) != 1 && std::lround(mode) != 2) return 0.0;
  return width > 0.0 ? width * 0.01 : 0.0;
}

void ReadVrm0(const json& vrm0, const GltfLists& lists, VrmExtensions& vrm) {
  vrm.majorVersion = 0;
  vrm.title = TextOf(At(&vrm0, "meta", "title"));
  for (const json& bone : ArrayOf(At(&vrm0, "humanoid", "humanBones"))) {
    AddBone(vrm, TextOf(At(&bone, "bone")),
            IndexOf(At(&bone, "node"), lists.nodeNames.size()));
  }
  for (const json& group : ArrayOf(At(&vrm0, "blendShapeMaster", "blendShapeGroups"))) {
    const auto expression = PresetOf(TextOf(At(&group, "presetName")), kVrm0Presets);
    if (!expression) continue;
    std::vector<VrmMorphBind> binds;
    for (const json& bind : ArrayOf(At(&group, "binds"))) {
      const auto mesh = IndexOf(At(&bind, "mesh"), lists.meshNames.size());
      if (const auto read = MorphBind(mesh, bind, lists, 100.0)) binds.push_back(*read);
    }
    AddExpression(vrm, *expression, std::move(binds));
  }
  for (const json& material : ArrayOf(At(&vrm0, "materialProperties"))) {
    const std::string name = TextOf(At(&material, "name"));
    const double width = Vrm0OutlineWidth(material);
    for (std::size_t i = 0; i < lists.materialNames.size(); ++i) {
      if (lists.materialNames[i] == name && width > 0.0) vrm.outlineWidths[i] = width;
    }
  }
}

// [SECTION] VRM 1.0 -------------------------------------------------------------------------

constexpr PresetName kVrm1Presets[] = {
    {"blink", Expression::Blink}, {"blinkLeft", Expression::BlinkLeft},
    {"blinkRight", Expression::BlinkRight}, {"aa", Expression::Aa}, {"ih", Expression::Ih},
    {"ou", Expression::Ou}, {"ee", Expression::Ee}, {"oh", Expression::Oh},
    {"happy", Expression::Happy}, {"angry", Expression::Angry}, {"sad", Expression::Sad},
    {"relaxed", Expression::Relaxed}, {"surprised", Expression::Surprised},
};

// The factor is in metres; in screen mode it is a share of the screen's height, kept as it is
// for the same reason as in 0.x files.
double Vrm1OutlineWidth(const json& material) {
  const json* mtoon = At(&material, "extensions", "VRMC_materials_mtoon");
  const std::string mode = TextOf(At(mtoon, "outlineWidthMode"));
  if (mode != "worldCoordinates" && mode != "screenCoordinates") return 0.0;
  const double width = NumberOf(At(mtoon, "outlineWidthFactor")).value_or(0.0);
  return width > 0.0 ? width : 0.0;
}

void ReadVrm1(const json& document, const json& vrm1, const GltfLists& lists,
              VrmExtensions& vrm) {
  vrm.majorVersion = 1;
  vrm.title = TextOf(At(&vrm1, "meta", "name"));
  for (const auto& [name, bone] : ObjectOf(At(&vrm1, "humanoid", "humanBones")).items()) {
    AddBone(vrm, name, IndexOf(At(&bone, "node"), lists.nodeNames.size()));
  }
  for (const auto& [name, preset] : ObjectOf(At(&vrm1, "expressions", "preset")).items()) {
    const auto expression = PresetOf(name, kVrm1Presets);
    if (!expression) continue;
    std::vector<VrmMorphBind> binds;
    for (const json& bind : ArrayOf(At(&preset, "morphTargetBinds"))) {
      const auto node = IndexOf(At(&bind, "node"), lists.nodeNames.size());
      std::optional<std::int32_t> mesh;
      if (node && lists.nodeMeshes[static_cast<std::size_t>(*node)] >= 0) {
        mesh = lists.nodeMeshes[static_cast<std::size_t>(*node)];
      }
      if (const auto read = MorphBind(mesh, bind, lists, 1.0)) binds.push_back(*read);
    }
    AddExpression(vrm, *expression, std::move(binds));
  }
  std::size_t index = 0;
  for (const json& material : ArrayOf(At(&document, "materials"))) {
    vrm.outlineWidths[index++] = Vrm1OutlineWidth(material);
  }
}

}  // namespace

// A whole 12-byte header, of which the magic and the version are compared.
bool LooksLikeGlb(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kMagicAndVersion2[] = {'g', 'l', 'T', 'F', 2, 0, 0, 0};
  return bytes.size() >= 12 &&
         std::memcmp(bytes.data(), kMagicAndVersion2, sizeof kMagicAndVersion2) == 0;
}

VrmReadResult ReadVrmExtensions(std::span<const std::uint8_t> glb) {
  const GlbSplit split = SplitGlb(glb);
  if (!split.error.empty()) return {std::nullopt, split.error};
  const GltfDocument parsed = ParseGltfDocument(split.chunks.json);
  if (!parsed.error.empty()) return {std::nullopt, parsed.error};
  const json& document = parsed.json;

  const json* vrm1 = ObjectAt(At(&document, "extensions"), "VRMC_vrm");
  const json* vrm0 = ObjectAt(At(&document, "extensions"), "VRM");
  if (vrm1 == nullptr && vrm0 == nullptr) return {};
  const GltfLists lists = ReadLists(document);
  VrmExtensions vrm;
  vrm.nodeNames = lists.nodeNames;
  vrm.meshNames = lists.meshNames;
  vrm.materialNames = lists.materialNames;
  vrm.outlineWidths.assign(lists.materialNames.size(), 0.0);
  // A file converted from 0.x to 1.0 may keep both; the newer one is the one its tool wrote.
  if (vrm1 != nullptr) {
    ReadVrm1(document, *vrm1, lists, vrm);
  } else {
    ReadVrm0(*vrm0, lists, vrm);
  }
  return {std::move(vrm), ""};
}
