#include "tools/nimbet_import/generated_motions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "anim/joint_pose.h"
#include "tests/unit/case_name.h"
#include "tools/make_character/message_file.h"
#include "tools/nimbet_import/rotation.h"
#include "xml/code_pages_iconv.h"
#include "xml/shift_jis.h"

namespace {

// [SECTION] A rig made by hand

enum class Arms { Level, Hanging };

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
  for (const double side : {1.0, -1.0}) {
    const bool left = side > 0;
    const auto named = [left](const char* stem) { return stem + std::string(left ? "_L" : "_R"); };
    const auto bone = [left](HumanBone leftBone, HumanBone rightBone) {
      return left ? leftBone : rightBone;
    };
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

// With `oddAxes` each joint's rest rotation is a quarter turn about a slanting axis, a different
// one from its parent's, so that no joint's axes line up with the character's, as rigs from
// different tools have them in their own ways; the joints stand in the same places either way.
Rig MakeRig(const std::vector<JointPlace>& places, bool oddAxes) {
  const Vec3 axes[] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  Rig rig;
  std::map<std::string, std::int32_t> indexOf;
  for (const JointPlace& place : places) {
    RigJoint joint;
    joint.name = place.name;
    joint.parent = place.parent.empty() ? -1 : indexOf.at(place.parent);
    const auto index = static_cast<std::int32_t>(rig.joints.size());
    joint.restRotation = oddAxes ? AxisAngle(axes[index % 3], 90) : Quaternion{};
    joint.restEuler = EulerDegrees(joint.restRotation);
    joint.worldPosition = place.position;
    if (joint.parent >= 0) {
      const RigJoint& parent = rig.joints[static_cast<std::size_t>(joint.parent)];
      joint.restTranslation =
          Rotate(Conjugate(parent.worldRotation), place.position - parent.worldPosition);
      joint.worldRotation = Multiply(parent.worldRotation, joint.restRotation);
    } else {
      joint.restTranslation = place.position;
      joint.worldRotation = joint.restRotation;
    }
    if (place.bone) rig.human[static_cast<std::size_t>(*place.bone)] = index;
    indexOf[place.name] = index;
    rig.joints.push_back(joint);
  }
  return rig;
}

void AddFace(Rig& rig) {
  rig.morphTracks = {{"face.blink", "face.aa", "face.ih", "face.happy"}};
  rig.expressions[static_cast<std::size_t>(Expression::Blink)] = {{"face.blink", 1.0}};
  rig.expressions[static_cast<std::size_t>(Expression::Aa)] = {{"face.aa", 0.8}};
  rig.expressions[static_cast<std::size_t>(Expression::Ih)] = {{"face.ih", 1.0}};
  rig.expressions[static_cast<std::size_t>(Expression::Happy)] = {{"face.happy", 1.0}};
}

Rig HumanoidRig(Arms arms = Arms::Level, bool oddAxes = false) {
  Rig rig = MakeRig(Skeleton(arms), oddAxes);
  rig.humanoid = true;
  rig.picks = {{BodyPart::Head, "pick_head", "head"},
               {BodyPart::Body, "pick_body", "chest"},
               {BodyPart::Arms, "pick_arms", "upper_arm_R"},
               {BodyPart::Legs, "pick_legs", "thigh_L"}};
  AddFace(rig);
  return rig;
}

// A creature: a body with a head and a tail, and a second, smaller root.
Rig GentleRig(bool oddAxes = false) {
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

// [SECTION] Generating and playing the motions

struct Generated {
  Generated(Rig made, ImportOptions options = {}, std::int32_t firstRandomId = 1)
      : rig(std::move(made)), timeline(rig) {
    count = AddGeneratedMotions(rig, options, firstRandomId, timeline, codePages, character);
  }

  std::vector<const ActionRecord*> Actions() const {
    std::vector<const ActionRecord*> defined;
    for (const ActionRecord& action : character.actions) {
      if (action.id >= 0) defined.push_back(&action);
    }
    return defined;
  }
  const ActionRecord* Named(const std::string& name) const {
    for (const ActionRecord* action : Actions()) {
      if (action->name == name) return action;
    }
    return nullptr;
  }

  Rig rig;
  MotionTimeline timeline;
  IconvCodePages codePages;
  CharacterPackage character;
  std::int32_t count = 0;
};

// The rig's joints as the program poses them, their curves baked from the timeline's tracks.
class Puppet {
 public:
  explicit Puppet(const Generated& generated) {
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

  void Pose(std::int32_t frame) {
    bool changed = false;
    EvaluateJoints(joints_, frame, 0, true, changed);
  }
  std::vector<Matrix4> WorldMatrices() const {
    std::vector<Matrix4> matrices;
    for (const std::unique_ptr<JOINT>& joint : joints_) matrices.push_back(joint->worldMatrix);
    return matrices;
  }
  Vec3 Place(std::int32_t joint) const {
    const Matrix4& world = joints_[static_cast<std::size_t>(joint)]->worldMatrix;
    return {world(0, 3), world(1, 3), world(2, 3)};
  }

 private:
  std::vector<std::unique_ptr<JOINT>> joints_;
};

std::int32_t Bone(const Rig& rig, HumanBone bone) {
  return rig.human[static_cast<std::size_t>(bone)];
}

// The frame of the action at which the joint stands highest.
std::int32_t HighestFrame(Puppet& puppet, const ActionRecord& action, std::int32_t joint) {
  std::int32_t highest = action.firstFrame;
  double top = -1e9;
  for (std::int32_t frame = action.firstFrame; frame <= action.lastFrame; ++frame) {
    puppet.Pose(frame);
    if (puppet.Place(joint).y > top) {
      top = puppet.Place(joint).y;
      highest = frame;
    }
  }
  return highest;
}

// The angle between two joints' orientations, in degrees.
double DegreesBetween(const Matrix4& a, const Matrix4& b) {
  double trace = 0.0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) trace += a(row, column) * b(row, column);
  }
  return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

// Poses the figure at every frame of the timeline and hands each pose to `check`, after checking
// that no joint snapped round since the frame before, as angles that flip between equivalent
// triples would make it.
void PlayEveryFrame(const Generated& generated,
                    const std::function<void(const Puppet&, std::int32_t frame)>& check) {
  Puppet puppet(generated);
  std::vector<Matrix4> before;
  for (std::int32_t frame = 1; frame <= generated.timeline.LastFrame(); ++frame) {
    puppet.Pose(frame);
    const std::vector<Matrix4> now = puppet.WorldMatrices();
    for (std::size_t joint = 0; joint < before.size(); ++joint) {
      EXPECT_LT(DegreesBetween(before[joint], now[joint]), 20.0)
          << generated.rig.joints[joint].name << " at frame " << frame;
    }
    before = now;
    check(puppet, frame);
    if (testing::Test::HasFailure()) return;
  }
}

// [SECTION] Humanoid motions

struct RigCase {
  const char* name;
  Arms arms;
  bool oddAxes;
};

void PrintTo(const RigCase& test, std::ostream* out) { *out << test.name; }

class HumanoidMotionsTest : public testing::TestWithParam<RigCase> {
 protected:
  Generated generated{HumanoidRig(GetParam().arms, GetParam().oddAxes)};
};

INSTANTIATE_TEST_SUITE_P(Rigs, HumanoidMotionsTest,
                         testing::Values(RigCase{"TPose", Arms::Level, false},
                                         RigCase{"TPoseOddAxes", Arms::Level, true},
                                         RigCase{"ArmsDownOddAxes", Arms::Hanging, true}),
                         CaseName<RigCase>);

TEST_P(HumanoidMotionsTest, GreetingRaisesTheRightHandAboveTheShoulderAndOutward) {
  const Rig& rig = generated.rig;
  Puppet puppet(generated);
  const ActionRecord& greeting = generated.character.actions[99];
  const std::int32_t hand = Bone(rig, HumanBone::RightHand);
  const std::int32_t shoulder = Bone(rig, HumanBone::RightUpperArm);
  // The program poses the rig as it was made when the action starts (within what sampling the
  // curves' segments leaves).
  puppet.Pose(greeting.firstFrame);
  EXPECT_LT(Length(puppet.Place(hand) - rig.joints[static_cast<std::size_t>(hand)].worldPosition),
            0.05);
  puppet.Pose(HighestFrame(puppet, greeting, hand));
  const Vec3 handPlace = puppet.Place(hand);
  const Vec3 shoulderPlace = puppet.Place(shoulder);
  EXPECT_GT(handPlace.y, shoulderPlace.y + 15);
  EXPECT_LT(handPlace.x, shoulderPlace.x);
  // The left hand stays where it rests.
  const Vec3 leftRest = rig.joints[static_cast<std::size_t>(Bone(rig, HumanBone::LeftHand))]
                            .worldPosition;
  EXPECT_NEAR(puppet.Place(Bone(rig, HumanBone::LeftHand)).y, leftRest.y, 3.0);
  // On the way the arm keeps to the side, a little forward, whatever the joints' axes.
  for (std::int32_t frame = greeting.firstFrame; frame <= greeting.lastFrame; ++frame) {
    puppet.Pose(frame);
    EXPECT_GT(puppet.Place(hand).z, -3.0) << "frame " << frame;
    EXPECT_LT(puppet.Place(hand).z, 12.0) << "frame " << frame;
  }
}

TEST_P(HumanoidMotionsTest, BreathingLiftsTheShouldersALittle) {
  const Rig& rig = generated.rig;
  Puppet puppet(generated);
  const ActionRecord& idle = generated.character.actions[0];
  const std::int32_t arms[] = {Bone(rig, HumanBone::LeftUpperArm),
                               Bone(rig, HumanBone::RightUpperArm)};
  // Both together, so that the body's sway, which lifts one as it lowers the other, drops out.
  const auto rise = [&] {
    double sum = 0.0;
    for (const std::int32_t arm : arms) {
      sum += puppet.Place(arm).y - rig.joints[static_cast<std::size_t>(arm)].worldPosition.y;
    }
    return sum / 2;
  };
  double highest = 0.0;
  for (std::int32_t frame = idle.firstFrame; frame <= idle.lastFrame; ++frame) {
    puppet.Pose(frame);
    EXPECT_GT(rise(), -0.02) << "frame " << frame;
    highest = std::max(highest, rise());
  }
  EXPECT_GT(highest, 0.05);
  EXPECT_LT(highest, 1.0);
}

// Which way the body goes in an action: a joint that moves at least `distance` along
// `direction` from where it rests, at some frame.
struct Movement {
  const char* action;
  const char* joint;
  Vec3 direction;
  double distance;
};

TEST_P(HumanoidMotionsTest, EachActionMovesTheBodyTheWayItsNameSays) {
  const Movement movements[] = {
      {"nod", "head_top", {0, 0, 1}, 3},        // the head bows forward
      {"bow", "head_top", {0, -0.3, 1}, 10},    // the whole trunk does
      {"stretch", "head_top", {0, 0, -1}, 2},   // leaning back, looking up
      {"stretch", "hand_L", {0, 1, 0}, 15},     // both hands high
      {"stretch", "hand_R", {0, 1, 0}, 15},
      {"tilt", "head_top", {-1, 0, 0}, 1.5},    // the head tilts toward its right
      {"thigh_L", "foot_L", {0, 1, 0.5}, 3},    // a step: each foot lifted and forward
      {"thigh_L", "foot_R", {0, 1, 0.5}, 3},
      {"mail", "hips", {0, 1, 0}, 4},           // a hop
      {"wave", "hand_L", {0, 1, 0}, 15},
  };
  const Rig& rig = generated.rig;
  Puppet puppet(generated);
  for (const Movement& movement : movements) {
    const ActionRecord* action = generated.Named(movement.action);
    ASSERT_NE(action, nullptr) << movement.action;
    const auto joint = std::find_if(rig.joints.begin(), rig.joints.end(),
                                    [&](const RigJoint& j) { return j.name == movement.joint; });
    ASSERT_NE(joint, rig.joints.end()) << movement.joint;
    const auto index = static_cast<std::int32_t>(joint - rig.joints.begin());
    const Vec3 along = Normalised(movement.direction);
    double farthest = 0.0;
    for (std::int32_t frame = action->firstFrame; frame <= action->lastFrame; ++frame) {
      puppet.Pose(frame);
      farthest = std::max(farthest, Dot(puppet.Place(index) - joint->worldPosition, along));
    }
    EXPECT_GE(farthest, movement.distance) << movement.action << ": " << movement.joint;
  }
}

TEST_P(HumanoidMotionsTest, NewMailRaisesTheLeftHandUpAndOutward) {
  const Rig& rig = generated.rig;
  Puppet puppet(generated);
  const std::int32_t hand = Bone(rig, HumanBone::LeftHand);
  const std::int32_t shoulder = Bone(rig, HumanBone::LeftUpperArm);
  puppet.Pose(HighestFrame(puppet, generated.character.actions[98], hand));
  EXPECT_GT(puppet.Place(hand).y, puppet.Place(shoulder).y + 15);
  EXPECT_GT(puppet.Place(hand).x, puppet.Place(shoulder).x);
}

TEST_P(HumanoidMotionsTest, FromFrameToFrameTheBodyMovesSmoothlyAndStaysWhole) {
  const Rig& rig = generated.rig;
  const std::int32_t leftHand = Bone(rig, HumanBone::LeftHand);
  const std::int32_t rightHand = Bone(rig, HumanBone::RightHand);
  const std::int32_t feet[] = {Bone(rig, HumanBone::LeftFoot), Bone(rig, HumanBone::RightFoot)};
  PlayEveryFrame(generated, [&](const Puppet& puppet, std::int32_t frame) {
    // Hands never pass through the body, feet never through the floor.
    EXPECT_GT(puppet.Place(leftHand).x, 5.0) << "frame " << frame;
    EXPECT_LT(puppet.Place(rightHand).x, -5.0) << "frame " << frame;
    for (const std::int32_t foot : feet) EXPECT_GT(puppet.Place(foot).y, -46.5) << "frame " << frame;
  });
}

// Each action's first and last frames hold every track's rest value, so that actions follow
// each other without a jump and the program binds the skin in the rest pose.
void ExpectActionsStartAndEndAtRest(const Generated& generated) {
  const KeyedTracks& tracks = generated.timeline.tracks();
  const auto rotation = [](const Vec3& angles) { return FromEulerDegrees(angles); };
  for (const RigJoint& joint : generated.rig.joints) {
    const auto curve = [&](JointChannel channel) {
      return tracks.Curve(JointTrackName(joint, channel));
    };
    const auto translate = std::array{curve(JointChannel::TranslateX),
                                      curve(JointChannel::TranslateY),
                                      curve(JointChannel::TranslateZ)};
    const auto rotate = std::array{curve(JointChannel::RotateX), curve(JointChannel::RotateY),
                                   curve(JointChannel::RotateZ)};
    const auto scale = std::array{curve(JointChannel::ScaleX), curve(JointChannel::ScaleY),
                                  curve(JointChannel::ScaleZ)};
    const auto at = [](const auto& curves, std::int32_t frame) {
      return Vec3{EvaluateCurve(*curves[0], frame), EvaluateCurve(*curves[1], frame),
                  EvaluateCurve(*curves[2], frame)};
    };
    for (const ActionRecord* action : generated.Actions()) {
      for (const std::int32_t frame : {action->firstFrame, action->lastFrame}) {
        SCOPED_TRACE(joint.name + " in " + action->name + " at " + std::to_string(frame));
        EXPECT_LT(Length(at(translate, frame) - joint.restTranslation), 1e-6);
        EXPECT_LT(Length(at(scale, frame) - joint.restScale), 1e-6);
        // A whole turn ends on other angles of the same rotation.
        const Quaternion q = rotation(at(rotate, frame));
        const Quaternion rest = rotation(joint.restEuler);
        EXPECT_NEAR(std::fabs(q.w * rest.w + q.x * rest.x + q.y * rest.y + q.z * rest.z), 1.0,
                    1e-6);
      }
    }
  }
  for (const std::vector<std::string>& meshTracks : generated.rig.morphTracks) {
    for (const std::string& track : meshTracks) {
      const std::unique_ptr<ANIM> curve = tracks.Curve(track);
      for (const ActionRecord* action : generated.Actions()) {
        EXPECT_EQ(EvaluateCurve(*curve, action->firstFrame), 0.0) << track << " " << action->name;
        EXPECT_EQ(EvaluateCurve(*curve, action->lastFrame), 0.0) << track << " " << action->name;
      }
    }
  }
}

TEST_P(HumanoidMotionsTest, ActionsLieOnTheTimelineAndStartAndEndAtRest) {
  const std::vector<const ActionRecord*> actions = generated.Actions();
  EXPECT_EQ(generated.count, static_cast<std::int32_t>(actions.size()));
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  for (const ActionRecord* action : actions) {
    EXPECT_GE(action->firstFrame, 1) << action->name;
    EXPECT_LE(action->lastFrame, generated.timeline.LastFrame()) << action->name;
    EXPECT_LT(action->firstFrame, action->lastFrame) << action->name;
    ranges.emplace_back(action->firstFrame, action->lastFrame);
  }
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_LT(ranges[i - 1].second, ranges[i].first);
  ExpectActionsStartAndEndAtRest(generated);
}

// [SECTION] The actions the program needs

TEST(GeneratedMotionsTest, EveryActionTheProgramStartsIsThere) {
  const Generated generated{HumanoidRig()};
  const ActionTable& actions = generated.character.actions;
  for (const std::size_t id : {0u, 98u, 99u}) {
    EXPECT_EQ(actions[id].id, static_cast<std::int32_t>(id));
    EXPECT_FALSE(actions[id].name.empty());
    EXPECT_EQ(actions[id].camera, "persp");
  }
  ASSERT_TRUE(generated.character.scene.randomAction.has_value());
  const std::int32_t lastRandom = generated.character.scene.randomAction->count;
  EXPECT_GE(lastRandom, 5);
  for (std::int32_t id = 1; id <= lastRandom; ++id) {
    EXPECT_EQ(actions[static_cast<std::size_t>(id)].id, id);
  }
  EXPECT_EQ(actions[static_cast<std::size_t>(lastRandom) + 1].id, -1);
  // A right-click on a pick mesh starts the action named after its joint.
  for (const PickRegion& pick : generated.rig.picks) {
    const ActionRecord* reaction = generated.Named(pick.action);
    ASSERT_NE(reaction, nullptr) << pick.mesh;
    EXPECT_GE(reaction->id, 100);
  }
  EXPECT_NE(generated.Named("talk"), nullptr);
  ASSERT_TRUE(generated.character.scene.randomMessage.has_value());
}

TEST(GeneratedMotionsTest, RandomActionsFollowTheModelsClipsAndStopBelowTheNewMailNotice) {
  const struct {
    std::int32_t firstRandomId;
    std::int32_t lastRandomId;
  } cases[] = {{1, 7}, {4, 10}, {95, 97}, {98, 97}, {400, 97}};
  for (const auto& test : cases) {
    const Generated generated{HumanoidRig(), {}, test.firstRandomId};
    EXPECT_EQ(generated.character.scene.randomAction->count, test.lastRandomId)
        << test.firstRandomId;
    for (std::int32_t id = test.firstRandomId; id <= test.lastRandomId; ++id) {
      EXPECT_EQ(generated.character.actions[static_cast<std::size_t>(id)].id, id);
    }
    EXPECT_EQ(generated.character.actions[98].name, "mail");
    EXPECT_EQ(generated.character.actions[99].name, "greeting");
  }
}

TEST(GeneratedMotionsTest, TalkingOpensAndClosesTheMouth) {
  const Generated generated{HumanoidRig()};
  const ActionRecord& talk = *generated.Named("talk");
  const std::unique_ptr<ANIM> mouth = generated.timeline.tracks().Curve("face.aa");
  std::int32_t openings = 0;
  bool open = false;
  for (std::int32_t frame = talk.firstFrame; frame <= talk.lastFrame; ++frame) {
    const double value = EvaluateCurve(*mouth, frame);
    EXPECT_LE(value, 0.8);  // the expression's weight
    if (!open && value > 0.3) ++openings;
    open = value > 0.3 ? true : value < 0.05 ? false : open;
  }
  EXPECT_GE(openings, 8);
  // Some syllables take another vowel the model has.
  EXPECT_TRUE(generated.timeline.tracks().HasKeys("face.ih"));
}

TEST(GeneratedMotionsTest, AModelWithoutExpressionsStillBreathes) {
  Rig rig = HumanoidRig();
  rig.morphTracks.clear();
  rig.expressions = {};
  const Generated generated{std::move(rig)};
  const RigJoint& chest = generated.rig.joints[static_cast<std::size_t>(
      Bone(generated.rig, HumanBone::Chest))];
  const std::unique_ptr<ANIM> breathing =
      generated.timeline.tracks().Curve(JointTrackName(chest, JointChannel::RotateX));
  const ActionRecord& idle = generated.character.actions[0];
  EXPECT_GT(breathing->keyTimes.size(), 2u);
  double widest = 0.0;
  for (std::int32_t frame = idle.firstFrame; frame <= idle.lastFrame; ++frame) {
    widest = std::max(widest, std::fabs(EvaluateCurve(*breathing, frame) - chest.restEuler.x));
  }
  EXPECT_GT(widest, 0.5);
  EXPECT_LT(widest, 3.0);
}

// [SECTION] Any other model

TEST(GeneratedMotionsTest, AModelThatIsNoHumanoidTurnsHopsAndBreathes) {
  for (const bool oddAxes : {false, true}) {
    const Generated generated{GentleRig(oddAxes)};
    const ActionTable& actions = generated.character.actions;
    EXPECT_EQ(actions[0].id, 0);
    EXPECT_EQ(actions[98].id, 98);
    EXPECT_EQ(actions[99].id, 99);
    EXPECT_GE(generated.character.scene.randomAction->count, 4);
    EXPECT_NE(generated.Named("body"), nullptr);
    ExpectActionsStartAndEndAtRest(generated);

    // The whole body turns about the vertical while its head stays at its height, and spins
    // round without a jerk.
    const ActionRecord& turn = *generated.Named("turn_left");
    PlayEveryFrame(generated, [&](const Puppet& puppet, std::int32_t frame) {
      if (frame != (turn.firstFrame + turn.lastFrame) / 2) return;
      const Vec3 head = puppet.Place(2);
      EXPECT_NEAR(head.y, generated.rig.joints[2].worldPosition.y, 1.0);
      EXPECT_GT(head.x, 10.0);  // its face, which looked at +z, looks toward its left
    });
    // The smaller root is left alone.
    EXPECT_FALSE(generated.timeline.tracks().HasKeys(
        JointTrackName(generated.rig.joints[4], JointChannel::RotateY)));
  }
}

TEST(GeneratedMotionsTest, AModelWithoutJointsStillGetsItsActionsAndWords) {
  const Generated generated{Rig{}};
  EXPECT_EQ(generated.character.actions[0].id, 0);
  EXPECT_EQ(generated.character.actions[99].id, 99);
  EXPECT_FALSE(generated.character.actions[0].messages.empty());
}

// [SECTION] Words

struct WordsCase {
  const char* name;
  Language language;
  std::u8string characterName;
  std::u8string shown;  // what the greeting calls the character
};

void PrintTo(const WordsCase& test, std::ostream* out) { *out << test.name; }

class GeneratedWordsTest : public testing::TestWithParam<WordsCase> {};

INSTANTIATE_TEST_SUITE_P(
    Languages, GeneratedWordsTest,
    testing::Values(
        WordsCase{"Japanese", Language::Japanese, u8"ミライ", u8"ミライ"},
        WordsCase{"JapaneseUnnamed", Language::Japanese, u8"", u8"わたし"},
        WordsCase{"JapaneseLongestName", Language::Japanese, u8"ミライミライミライ", u8"わたし"},
        WordsCase{"JapaneseLongName", Language::Japanese, u8"ミライミライミラ", u8"ミライミライミラ"},
        WordsCase{"English", Language::English, u8"Mirai", u8"Mirai"},
        WordsCase{"EnglishUnnamed", Language::English, u8"", u8"me"},
        WordsCase{"EnglishLongName", Language::English, u8"Sixteen Letters!", u8"Sixteen Letters!"},
        WordsCase{"NoShiftJis", Language::English, u8"Mirai\U0001F600", u8"me"},
        WordsCase{"Backslash", Language::English, u8"Mi\\nrai", u8"me"},
        WordsCase{"LineFeed", Language::Japanese, u8"ミ\nライ", u8"わたし"},
        WordsCase{"Tag", Language::English, u8"<b>Mirai", u8"me"},
        WordsCase{"TimeLetters", Language::English, u8"EMMA", u8"me"},
        WordsCase{"LeadingBlank", Language::English, u8" Mirai", u8"me"}),
    CaseName<WordsCase>);

// As short as the default character's lines: the balloon stays a comfortable size.
constexpr std::size_t kLongestLineBytes = 48;

void ExpectLinesFit(const std::string& shiftJis, const std::string& what) {
  std::size_t start = 0;
  for (std::size_t end = shiftJis.find('\n'); end != std::string::npos;
       end = shiftJis.find('\n', start)) {
    EXPECT_LE(end - start, kLongestLineBytes) << what;
    start = end + 1;
  }
  EXPECT_LE(shiftJis.size() - start, kLongestLineBytes) << what;
}

TEST_P(GeneratedWordsTest, EveryTextConvertsAndFitsTheBalloon) {
  ImportOptions options;
  options.language = GetParam().language;
  options.name = Utf8Bytes(GetParam().characterName);
  for (Rig& rig : BothKindsOfRig()) {
    Generated generated{std::move(rig), options};
    const CharacterPackage& character = generated.character;
    IconvCodePages codePages;

    // The message file takes every message and the start-up message.
    const MessageFileText file =
        WriteMessageFile(character.actions, character.startupMessage,
                         character.startupMessageSeconds);
    EXPECT_EQ(file.error, "");
    ASSERT_FALSE(character.startupMessage.empty());
    EXPECT_GT(character.startupMessageSeconds, 0);
    ExpectLinesFit(character.startupMessage, "the start-up message");
    for (const ActionRecord* action : generated.Actions()) {
      EXPECT_FALSE(action->messages.empty()) << action->name;
      for (const MessageRecord& message : action->messages) {
        ExpectLinesFit(message.text, action->name);
      }
    }
    // The idle greets by the hour of the day.
    std::set<std::int32_t> hours;
    for (const MessageRecord& message : character.actions[0].messages) hours.insert(message.hour);
    for (std::int32_t hour = 0; hour < 24; ++hour) EXPECT_TRUE(hours.count(hour)) << hour;

    // The greeting calls the character by its name, or by a word for "I".
    const std::optional<std::string> shown =
        ShiftJisFromUtf8(Utf8Bytes(GetParam().shown), codePages);
    ASSERT_TRUE(shown);
    EXPECT_NE(character.actions[99].messages.at(0).text.find(*shown), std::string::npos);

    for (const ScriptSequence& sequence : character.script.sequences) {
      for (const ScriptEntry& entry : sequence.entries) {
        std::vector<std::u8string> texts = entry.choices;
        if (texts.empty()) texts.push_back(entry.text);
        for (const std::u8string& text : texts) {
          const std::optional<std::string> converted =
              ShiftJisFromUtf8(Utf8Bytes(text), codePages);
          ASSERT_TRUE(converted) << sequence.name;
          ExpectLinesFit(*converted, sequence.name);
          EXPECT_FALSE(converted->empty()) << sequence.name;
        }
      }
    }
  }
}

TEST(GeneratedWordsTest, TheScriptReactsToEachPickMeshOverItsAction) {
  for (Rig& rig : BothKindsOfRig()) {
    const Generated generated{std::move(rig)};
    const MessageScript& script = generated.character.script;
    const std::vector<const ActionRecord*> actions = generated.Actions();
    std::set<std::string> picked;
    std::set<std::string> names;
    for (const ScriptSequence& sequence : script.sequences) {
      names.insert(sequence.name);
      EXPECT_FALSE(sequence.entries.empty()) << sequence.name;
      // A sequence plays an action's frames, from its first to its last.
      const auto over =
          std::find_if(actions.begin(), actions.end(), [&](const ActionRecord* action) {
            return action->firstFrame == sequence.start && action->lastFrame == sequence.end;
          });
      ASSERT_NE(over, actions.end()) << sequence.name;
      if (sequence.pick.empty()) continue;
      picked.insert(sequence.pick);
      // It is the action the same click starts.
      const auto region =
          std::find_if(generated.rig.picks.begin(), generated.rig.picks.end(),
                       [&](const PickRegion& pick) { return pick.mesh == sequence.pick; });
      ASSERT_NE(region, generated.rig.picks.end()) << sequence.pick;
      EXPECT_EQ((*over)->name, region->action);
    }
    EXPECT_EQ(picked.size(), generated.rig.picks.size());

    // Mostly the character carries on; now and then it greets or talks over "talk"'s frames.
    const ActionRecord& talk = *generated.Named("talk");
    std::size_t scripted = 0;
    for (const std::string& choice : script.randomChoices) {
      if (choice.empty()) continue;
      ++scripted;
      ASSERT_TRUE(names.count(choice)) << choice;
    }
    EXPECT_GE(scripted, 3u);
    EXPECT_LE(scripted * 4, script.randomChoices.size());
    const auto talking = std::count_if(
        script.sequences.begin(), script.sequences.end(), [&](const ScriptSequence& sequence) {
          return sequence.start == talk.firstFrame && sequence.end == talk.lastFrame;
        });
    EXPECT_GE(talking, 2);
  }
}

}  // namespace
