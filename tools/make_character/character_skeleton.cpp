// The default character's skeleton: 21 joints from the root at its feet to the tuft of hair on
// its head, placed in the bind pose, with the curves the choreography keyed for them.
#include <cmath>

#include "maths/angles.h"
#include "maths/matrix.h"
#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

// Arms hang 20° out from the body; their joint orientation turns their local -y down the arm,
// so that rotating about local z lifts an arm sideways and about local x swings it forward.
constexpr double kArmAngle = 20.0;
constexpr double kUpperArmLength = 8.5;
constexpr double kForearmLength = 7.0;

Vec3 ArmDirection(double side) {
  const double radians = kArmAngle * kPi / 180.0;
  return {side * std::sin(radians), -std::cos(radians), 0.0};
}

constexpr std::array<double, 6> kFixed{};

std::array<JointPlan, kJointCount> MakeSkeleton() {
  const Vec3 upperArmL{7.5, 0.5, 0.0};
  const Vec3 upperArmR{-7.5, 0.5, 0.0};
  const Vec3 forearmL = upperArmL + ArmDirection(1) * kUpperArmLength;
  const Vec3 forearmR = upperArmR + ArmDirection(-1) * kUpperArmLength;
  const std::array<double, 6> headLimits{-25, 30, -50, 50, -25, 25};
  const std::array<double, 6> chestLimits{-10, 25, -30, 30, -15, 15};
  const std::array<double, 6> handLimits{-40, 40, 0, 0, -30, 30};
  return {{
      {"root", -1, {0, -48, 0}, {}, kFixed},
      {"hips", kRoot, {0, -24, 0}, {}, kFixed},
      {"spine", kHips, {0, -16, 0}, {}, kFixed},
      {"chest", kSpine, {0, -7, 0}, {}, chestLimits},
      {"neck", kChest, {0, 2.5, 0}, {}, kFixed},
      {"head", kNeck, {0, 5, 0}, {}, headLimits},
      {"ahoge", kHead, kHeadCentre + Vec3{0, 20.5, 1.5}, {}, kFixed},
      {"shoulder_L", kChest, {2.5, 1.5, 0}, {}, kFixed},
      {"upperarm_L", kShoulderL, upperArmL, {0, 0, kArmAngle}, kFixed},
      {"forearm_L", kUpperArmL, forearmL, {}, kFixed},
      {"hand_L", kForearmL, forearmL + ArmDirection(1) * kForearmLength, {}, handLimits},
      {"shoulder_R", kChest, {-2.5, 1.5, 0}, {}, kFixed},
      {"upperarm_R", kShoulderR, upperArmR, {0, 0, -kArmAngle}, kFixed},
      {"forearm_R", kUpperArmR, forearmR, {}, kFixed},
      {"hand_R", kForearmR, forearmR + ArmDirection(-1) * kForearmLength, {}, handLimits},
      {"upperleg_L", kHips, {4, -26, 0}, {}, kFixed},
      {"lowerleg_L", kUpperLegL, {4, -35.5, 0.3}, {}, kFixed},
      {"foot_L", kLowerLegL, {4, -44.5, 0}, {}, kFixed},
      {"upperleg_R", kHips, {-4, -26, 0}, {}, kFixed},
      {"lowerleg_R", kUpperLegR, {-4, -35.5, 0.3}, {}, kFixed},
      {"foot_R", kLowerLegR, {-4, -44.5, 0}, {}, kFixed},
  }};
}

// The rotation of a joint's frame in the bind pose: its orientation and its parents', as the
// pose code composes them (the rotations are 0 at the bind frame).
Matrix4 BindRotation(Joint joint) {
  const JointPlan& plan = Skeleton()[joint];
  Matrix4 rotation;
  if (plan.parent < 0) {
    SetIdentity(rotation);
  } else {
    rotation = BindRotation(static_cast<Joint>(plan.parent));
  }
  Matrix4 step;
  SetRotationZ(plan.orientation.z, step);
  PostMultiply(rotation, step);
  SetRotationY(plan.orientation.y, step);
  PostMultiply(rotation, step);
  SetRotationX(plan.orientation.x, step);
  PostMultiply(rotation, step);
  return rotation;
}

}  // namespace

const std::array<JointPlan, kJointCount>& Skeleton() {
  static const std::array<JointPlan, kJointCount> skeleton = MakeSkeleton();
  return skeleton;
}

Vec3 LocalTranslation(Joint joint) {
  const JointPlan& plan = Skeleton()[joint];
  if (plan.parent < 0) return plan.position;
  const Vec3 offset = plan.position - Skeleton()[plan.parent].position;
  // Into the parent's frame: the transpose of its bind rotation.
  const Matrix4 parent = BindRotation(static_cast<Joint>(plan.parent));
  return {parent(0, 0) * offset.x + parent(1, 0) * offset.y + parent(2, 0) * offset.z,
          parent(0, 1) * offset.x + parent(1, 1) * offset.y + parent(2, 1) * offset.z,
          parent(0, 2) * offset.x + parent(1, 2) * offset.y + parent(2, 2) * offset.z};
}

Bone BoneOf(Joint joint, const Vec3& end) { return {joint, Skeleton()[joint].position, end}; }
Bone BoneOf(Joint joint, Joint child) { return BoneOf(joint, Skeleton()[child].position); }

void AddJoints(CharacterModel& model, const KeyedTracks& tracks) {
  for (std::int32_t index = 0; index < kJointCount; ++index) {
    const Joint joint = static_cast<Joint>(index);
    const JointPlan& plan = Skeleton()[index];
    auto record = std::make_unique<JOINT>();
    record->name = plan.name;
    record->parent = plan.parent;
    const Vec3 local = LocalTranslation(joint);
    record->translation = {local.x, local.y, local.z, 1.0};
    record->jointOrientation = {plan.orientation.x, plan.orientation.y, plan.orientation.z, 1.0};
    for (std::size_t i = 0; i < plan.limits.size(); ++i) {
      record->rotationLimits[i] = StorableDegrees(plan.limits[i]);
    }
    record->translateX = tracks.Curve(TrackName(joint, Channel::TranslateX));
    record->translateY = tracks.Curve(TrackName(joint, Channel::TranslateY));
    record->translateZ = tracks.Curve(TrackName(joint, Channel::TranslateZ));
    record->rotateX = tracks.Curve(TrackName(joint, Channel::RotateX));
    record->rotateY = tracks.Curve(TrackName(joint, Channel::RotateY));
    record->rotateZ = tracks.Curve(TrackName(joint, Channel::RotateZ));
    // Scale curves only where something squashes: absent ones count 1.
    if (tracks.HasKeys(TrackName(joint, Channel::ScaleY))) {
      record->scaleX = tracks.Curve(TrackName(joint, Channel::ScaleX));
      record->scaleY = tracks.Curve(TrackName(joint, Channel::ScaleY));
      record->scaleZ = tracks.Curve(TrackName(joint, Channel::ScaleZ));
    }
    model.AddJoint(std::move(record));
  }
}

}  // namespace character
