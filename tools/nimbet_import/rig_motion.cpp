/*
 * Builds the track names that motions key, for joint channels and morph target weights, and the
 * scene angles a joint takes when its subtree is turned. TurnedEuler reads each joint's rest and
 * world rotations and its rest angles, so it needs a rig whose joints are already placed.
 */
#include "tools/nimbet_import/rig_motion.h"

#include "tools/nimbet_import/rig_joints.h"
#include "tools/nimbet_import/rotation.h"

std::string JointTrackName(const RigJoint& joint, JointChannel channel) {
  static constexpr const char* kChannelNames[] = {"translateX", "translateY", "translateZ",
                                                  "rotateX",    "rotateY",    "rotateZ",
                                                  "scaleX",     "scaleY",     "scaleZ"};
  // The channel's enum value indexes the name list, so the list must keep JointChannel's order:
  // RotateY is 4, giving "rotateY".
  return joint.name + "." + kChannelNames[static_cast<std::size_t>(channel)];
}

std::string MorphTrackName(std::int32_t sourceMesh, std::int32_t morph) {
  return "morph:" + std::to_string(sourceMesh) + ":" + std::to_string(morph);
}

Vec3 TurnedEuler(const Rig& rig, std::int32_t index, const Quaternion& turn) {
  const RigJoint& joint = rig.joints[static_cast<std::size_t>(index)];
  // A root has no parent to turn through, so the identity leaves local = turn · rest.
  const Quaternion parent = joint.parent >= 0
                                ? rig.joints[static_cast<std::size_t>(joint.parent)].worldRotation
                                : Quaternion{};
  // turn · parent · rest = parent · local, so local = parent⁻¹ · turn · parent · rest.
  const Quaternion local =
      Multiply(Conjugate(parent), Multiply(Normalised(turn), Multiply(parent, joint.restRotation)));
  return StorableAngles(NearestEquivalent(EulerDegrees(local), joint.restEuler));
}
