// What motions need of a rig: the names of the tracks that move its joints and morph targets, and
// the angles that turn a joint's subtree.
#include <cmath>
#include <numbers>

#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/rig_joints.h"
#include "tools/nimbet_import/rotation.h"

std::string JointTrackName(const RigJoint& joint, JointChannel channel) {
  static constexpr const char* kChannelNames[] = {"translateX", "translateY", "translateZ",
                                                  "rotateX",    "rotateY",    "rotateZ",
                                                  "scaleX",     "scaleY",     "scaleZ"};
  return joint.name + "." + kChannelNames[static_cast<std::size_t>(channel)];
}

std::string MorphTrackName(std::int32_t sourceMesh, std::int32_t morph) {
  return "morph:" + std::to_string(sourceMesh) + ":" + std::to_string(morph);
}

Vec3 TurnedEuler(const Rig& rig, std::int32_t index, const Quaternion& turn) {
  const RigJoint& joint = rig.joints[static_cast<std::size_t>(index)];
  const Quaternion parent = joint.parent >= 0
                                ? rig.joints[static_cast<std::size_t>(joint.parent)].worldRotation
                                : Quaternion{};
  // turn · parent · rest = parent · local, so local = parent⁻¹ · turn · parent · rest.
  const Quaternion local =
      Multiply(Conjugate(parent), Multiply(Normalised(turn), Multiply(parent, joint.restRotation)));
  return StorableAngles(NearestEquivalent(EulerDegrees(local), joint.restEuler));
}

Quaternion AxisAngle(const Vec3& axis, double degrees) {
  const double half = degrees * std::numbers::pi / 360.0;
  const Vec3 unit = Normalised(axis) * std::sin(half);
  return Normalised(Quaternion{std::cos(half), unit.x, unit.y, unit.z});
}
