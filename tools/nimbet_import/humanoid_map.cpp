/*
 * Fills rig.human with one joint index per human bone, -1 where none is found, then sets
 * rig.humanoid. When the model's own humanoid map has any entry, its node indices are turned into
 * joints through rig.jointOfNode. Otherwise each joint's source node name is looked up instead.
 * The caller must have chosen rig.joints and rig.jointOfNode first.
 */
#include "tools/nimbet_import/humanoid_map.h"

#include <algorithm>
#include <optional>

#include "tools/nimbet_import/rig_names.h"

namespace {

// All seven must have a joint for rig.humanoid; the other bones are optional.
constexpr HumanBone kEssentialBones[] = {HumanBone::Hips,          HumanBone::Spine,
                                         HumanBone::Head,          HumanBone::LeftUpperArm,
                                         HumanBone::RightUpperArm, HumanBone::LeftUpperLeg,
                                         HumanBone::RightUpperLeg};

std::int32_t& JointOf(Rig& rig, HumanBone bone) {
  return rig.human[static_cast<std::size_t>(bone)];
}

bool HasMap(const SourceModel& source) {
  const auto& bones = source.humanoid.bones;
  // A map whose every entry is negative counts as no map, so the names are tried instead.
  return std::any_of(bones.begin(), bones.end(), [](std::int32_t node) { return node >= 0; });
}

void MapFromFile(const SourceModel& source, Rig& rig) {
  // Entry i of the map fills rig.human[i], so both are indexed by HumanBone's order.
  for (std::size_t bone = 0; bone < source.humanoid.bones.size(); ++bone) {
    const std::int32_t node = source.humanoid.bones[bone];
    // A node index past jointOfNode is skipped and leaves the bone at -1.
    if (node >= 0 && static_cast<std::size_t>(node) < rig.jointOfNode.size()) {
      rig.human[bone] = rig.jointOfNode[static_cast<std::size_t>(node)];
    }
  }
}

// The first joint of each bone's name, in the joints' order (parents first), so that a bone's
// end or helper joints below it, named alike, do not take its place.
void MapFromNames(const SourceModel& source, Rig& rig) {
  for (std::int32_t joint = 0; static_cast<std::size_t>(joint) < rig.joints.size(); ++joint) {
    const std::int32_t node = rig.joints[static_cast<std::size_t>(joint)].sourceNode;
    // A joint with no source node has no name to match.
    if (node < 0) continue;
    const std::optional<HumanBone> bone =
        HumanBoneOfName(source.nodes[static_cast<std::size_t>(node)].name);
    if (bone && JointOf(rig, *bone) < 0) JointOf(rig, *bone) = joint;
  }
}

}  // namespace

void MapHumanoid(const SourceModel& source, Rig& rig) {
  // Reset first, so bones found on an earlier call do not survive and unfound ones read as absent.
  rig.human.fill(-1);
  if (HasMap(source)) {
    MapFromFile(source, rig);
  } else {
    MapFromNames(source, rig);
  }
  // For example, a rig found without RightUpperLeg is not humanoid, though rig.human keeps every
  // bone it did find.
  rig.humanoid = std::all_of(std::begin(kEssentialBones), std::end(kEssentialBones),
                             [&](HumanBone bone) { return JointOf(rig, bone) >= 0; });
}
