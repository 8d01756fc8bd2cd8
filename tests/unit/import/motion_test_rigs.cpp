/*
 * Builds the hand-made rigs used by the generated-motion tests. A skeleton is laid out as named
 * joints at rest positions in character space, and MakeRig turns them in order into RigJoints. It
 * gives each joint its rest translation in its parent's frame and a world rotation chained from
 * its parent's. Generated runs AddGeneratedMotions on a rig into its own timeline, code pages and
 * character package. Puppet, built from a finished Generated, bakes that timeline's tracks into
 * the program's joint curves, so a test can pose a frame and read back world matrices and
 * positions.
 */
#include "tests/unit/import/motion_test_rigs.h"

#include <map>
#include <optional>

#include "anim/joint_pose.h"
#include "maths/curve.h"
#include "tools/nimbet_import/generated_motions.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// A joint's name, its parent's name, and where it stands. The parent must appear earlier in the
// list, since MakeRig looks it up by name as it goes.
struct JointPlace {
  std::string name;
  std::string parent;  // empty for a root
  Vec3 position;       // character space, rest pose
  std::optional<HumanBone> bone;
};

// A figure 100 units tall standing on y = -48, facing +z with its left toward +x, its arms level
// with its shoulders or hanging by its sides.
std::vector<JointPlace> Skeleton(Arms arms) {
  const bool level = arms == Arms::Level;
  std::vector<JointPlace> places = {
      {"root", "", {0, -48, 0}, std::nullopt},
      {"hips", "root", {0, 0, 0}, HumanBone::Hips},
      {"spine", "hips", {0, 8, 0}, HumanBone::Spine},
      {"chest", "spine", {0, 18, 0}, HumanBone::Chest},
      {"neck", "chest", {0, 30, 0}, HumanBone::Neck},
      {"head", "neck", {0, 35, 0}, HumanBone::Head},
      {"head_top", "head", {0, 52, 0}, std::nullopt},
  };
  // The first pass builds the left side at +x (side 1), the second the right side at -x (side -1).
  // The left limbs therefore take indices 7 to 13 and the right 14 to 20, after the seven joints
  // of the middle.
  for (const double side : {1.0, -1.0}) {
    const bool left = side > 0;
    const auto named = [left](const char* stem) { return stem + std::string(left ? "_L" : "_R"); };
    const auto bone = [left](HumanBone leftBone, HumanBone rightBone) {
      return left ? leftBone : rightBone;
    };
    // Only the elbow and wrist differ between the two poses. A level left arm has its elbow at
    // (25, 28, 0); a hanging one has it at (12, 12, 0), with the wrist below at (13, -4, 0).
    const Vec3 elbow = level ? Vec3{side * 25, 28, 0} : Vec3{side * 12, 12, 0};
    const Vec3 wrist = level ? Vec3{side * 38, 28, 0} : Vec3{side * 13, -4, 0};
    const JointPlace limbs[] = {
        {named("shoulder"), "chest", {side * 3, 28, 0},
         bone(HumanBone::LeftShoulder, HumanBone::RightShoulder)},
        {named("upper_arm"), named("shoulder"), {side * 10, 28, 0},
         bone(HumanBone::LeftUpperArm, HumanBone::RightUpperArm)},
        {named("forearm"), named("upper_arm"), elbow,
         bone(HumanBone::LeftLowerArm, HumanBone::RightLowerArm)},
        {named("hand"), named("forearm"), wrist, bone(HumanBone::LeftHand, HumanBone::RightHand)},
        {named("thigh"), "hips", {side * 8, -4, 0},
         bone(HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg)},
        {named("shin"), named("thigh"), {side * 8, -26, 0},
         bone(HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg)},
        {named("foot"), named("shin"), {side * 8, -46, 0},
         bone(HumanBone::LeftFoot, HumanBone::RightFoot)},
    };
    places.insert(places.end(), std::begin(limbs), std::end(limbs));
  }
  return places;
}

Rig MakeRig(const std::vector<JointPlace>& places, bool oddAxes) {
  // The rest axis is chosen by joint index mod 3. The axes are not unit length, which AxisAngle
  // allows by normalising them.
  const Vec3 axes[] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  Rig rig;
  std::map<std::string, std::int32_t> indexOf;
  for (const JointPlace& place : places) {
    RigJoint joint;
    joint.name = place.name;
    // indexOf.at throws if the parent's name has not been seen yet, so the order of places
    // matters.
    joint.parent = place.parent.empty() ? -1 : indexOf.at(place.parent);
    const auto index = static_cast<std::int32_t>(rig.joints.size());
    joint.restRotation = oddAxes ? AxisAngle(axes[index % 3], 90) : Quaternion{};
    joint.restEuler = EulerDegrees(joint.restRotation);
    joint.worldPosition = place.position;
    if (joint.parent >= 0) {
      const RigJoint& parent = rig.joints[static_cast<std::size_t>(joint.parent)];
      // The world offset from the parent is turned into the parent's own frame by the inverse of
      // the parent's world rotation. With no odd axes this is plain subtraction: the spine at (0,
      // 8, 0) under the hips at (0, 0, 0) gets (0, 8, 0).
      joint.restTranslation =
          Rotate(Conjugate(parent.worldRotation), place.position - parent.worldPosition);
      joint.worldRotation = Multiply(parent.worldRotation, joint.restRotation);
    } else {
      joint.restTranslation = place.position;
      joint.worldRotation = joint.restRotation;
    }
    // rig.human is indexed by the bone's enum value and holds the joint's index.
    if (place.bone) rig.human[static_cast<std::size_t>(*place.bone)] = index;
    indexOf[place.name] = index;
    rig.joints.push_back(joint);
  }
  return rig;
}

void AddFace(Rig& rig) {
  // One group of four morph tracks. Each expression drives exactly one track, at full weight
  // except "aa" at 0.8.
  rig.morphTracks = {{"face.blink", "face.aa", "face.ih", "face.happy"}};
  rig.expressions[static_cast<std::size_t>(Expression::Blink)] = {{"face.blink", 1.0}};
  rig.expressions[static_cast<std::size_t>(Expression::Aa)] = {{"face.aa", 0.8}};
  rig.expressions[static_cast<std::size_t>(Expression::Ih)] = {{"face.ih", 1.0}};
  rig.expressions[static_cast<std::size_t>(Expression::Happy)] = {{"face.happy", 1.0}};
}

}  // namespace

Rig HumanoidRig(Arms arms, bool oddAxes) {
  Rig rig = MakeRig(Skeleton(arms), oddAxes);
  rig.humanoid = true;
  // Each pick region names a joint of the skeleton by its name.
  rig.picks = {{BodyPart::Head, "pick_head", "head"},
               {BodyPart::Body, "pick_body", "chest"},
               {BodyPart::Arms, "pick_arms", "upper_arm_R"},
               {BodyPart::Legs, "pick_legs", "thigh_L"}};
  AddFace(rig);
  return rig;
}

Rig GentleRig(bool oddAxes) {
  // Two roots, "body" and "hat". No joint has a human bone, and `humanoid` is left unset.
  const std::vector<JointPlace> places = {{"body", "", {0, -40, 0}, std::nullopt},
                                          {"neck", "body", {0, -10, 10}, std::nullopt},
                                          {"head", "neck", {0, 10, 20}, std::nullopt},
                                          {"tail", "body", {0, -30, -20}, std::nullopt},
                                          {"hat", "", {0, 40, 20}, std::nullopt}};
  Rig rig = MakeRig(places, oddAxes);
  rig.picks = {{BodyPart::Body, "pick_body", "body"}};
  return rig;
}

std::vector<Rig> BothKindsOfRig() {
  std::vector<Rig> rigs;
  rigs.push_back(HumanoidRig());
  rigs.push_back(GentleRig());
  return rigs;
}

std::int32_t Bone(const Rig& rig, HumanBone bone) {
  return rig.human[static_cast<std::size_t>(bone)];
}


Generated::Generated(Rig made, ImportOptions options, std::int32_t firstRandomId)
    : rig(std::move(made)), timeline(rig) {
  count = AddGeneratedMotions(rig, options, firstRandomId, timeline, codePages, character);
}

// An action counts as defined when its id is zero or more. The pointers refer into
// `character.actions` and last only while this object does and that vector is unchanged.
std::vector<const ActionRecord*> Generated::Actions() const {
  std::vector<const ActionRecord*> defined;
  for (const ActionRecord& action : character.actions) {
    if (action.id >= 0) defined.push_back(&action);
  }
  return defined;
}

// Returns the first defined action with that exact name, or nullptr if there is none.
const ActionRecord* Generated::Named(const std::string& name) const {
  for (const ActionRecord* action : Actions()) {
    if (action->name == name) return action;
  }
  return nullptr;
}

Puppet::Puppet(const Generated& generated) {
  // For every rig joint, each of the nine channels is fetched by its track name and baked from
  // frame 0 to the timeline's last frame. This gives the joints the same curves the program would
  // evaluate.
  const KeyedTracks& tracks = generated.timeline.tracks();
  for (const RigJoint& rigJoint : generated.rig.joints) {
    auto joint = std::make_unique<JOINT>();
    joint->name = rigJoint.name;
    joint->parent = rigJoint.parent;
    const auto curve = [&](JointChannel channel) {
      std::unique_ptr<ANIM> baked = tracks.Curve(JointTrackName(rigJoint, channel));
      BakeCurve(*baked, 0, generated.timeline.LastFrame());
      return baked;
    };
    joint->translateX = curve(JointChannel::TranslateX);
    joint->translateY = curve(JointChannel::TranslateY);
    joint->translateZ = curve(JointChannel::TranslateZ);
    joint->rotateX = curve(JointChannel::RotateX);
    joint->rotateY = curve(JointChannel::RotateY);
    joint->rotateZ = curve(JointChannel::RotateZ);
    joint->scaleX = curve(JointChannel::ScaleX);
    joint->scaleY = curve(JointChannel::ScaleY);
    joint->scaleZ = curve(JointChannel::ScaleZ);
    joints_.push_back(std::move(joint));
  }
}

void Puppet::Pose(std::int32_t frame) {
  bool changed = false;
  // The changed flag that EvaluateJoints reports is not used here.
  EvaluateJoints(joints_, frame, 0, true, changed);
}

std::vector<Matrix4> Puppet::WorldMatrices() const {
  std::vector<Matrix4> matrices;
  for (const std::unique_ptr<JOINT>& joint : joints_) matrices.push_back(joint->worldMatrix);
  return matrices;
}

// Reads the translation column of the joint's world matrix from the last Pose. The index is not
// checked against the joint count.
Vec3 Puppet::Place(std::int32_t joint) const {
  const Matrix4& world = joints_[static_cast<std::size_t>(joint)]->worldMatrix;
  return {world(0, 3), world(1, 3), world(2, 3)};
}
