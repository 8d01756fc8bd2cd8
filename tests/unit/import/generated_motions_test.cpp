/*
 * Tests the motions that Generated makes for a rig: its action table, the timeline's keyed joint
 * and morph tracks, and the scene's random action and random message. Most checks pose a Puppet at
 * frames and measure where joints are placed against their rest worldPosition; others read the
 * curves straight from the tracks through PoseAt. Humanoid tests run on three rigs: level arms,
 * level arms with odd joint axes, and hanging arms with odd axes. Further tests cover the fixed
 * ids 0, 98 and 99, where random ids start and stop, talking, a rig without expressions, a
 * non-humanoid rig and a rig with no joints.
 */
#include "tools/nimbet_import/generated_motions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/unit/case_name.h"
#include "tests/unit/import/motion_test_rigs.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// [SECTION] Playing the motions

// The frame of the action at which the joint stands highest.
std::int32_t HighestFrame(Puppet& puppet, const ActionRecord& action, std::int32_t joint) {
  std::int32_t highest = action.firstFrame;
  // Starting far below any joint makes the first frame win unless a later one is higher; the
  // strict comparison keeps the earliest of equal heights. The puppet is left posed at the last
  // frame, so callers pose it again.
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
  // Summing the products of matching entries of the two 3x3 parts gives the trace of the relative
  // rotation, whose angle is acos((trace - 1) / 2): equal matrices give trace 3 and 0°, a half
  // turn gives trace -1 and 180°. This holds for pure rotations; scale in the matrices would
  // change the trace.
  double trace = 0.0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) trace += a(row, column) * b(row, column);
  }
  // Rounding can push the ratio just past ±1, where acos would give NaN.
  return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

// Poses the figure at every frame of the timeline and hands each pose to `check`, after checking
// that no joint snapped round since the frame before, as angles that flip between equivalent
// triples would make it.
void PlayEveryFrame(const Generated& generated,
                    const std::function<void(const Puppet&, std::int32_t frame)>& check) {
  Puppet puppet(generated);
  // Empty at frame 1, so the first frame is compared with nothing.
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
    // HasFailure counts every failure of the current test, also those before this call, so one bad
    // frame stops the playing instead of repeating at every later frame.
    if (testing::Test::HasFailure()) return;
  }
}

// [SECTION] Humanoid motions

struct RigCase {
  const char* name;
  Arms arms;
  bool oddAxes;
};

// Gives gtest the case's name in its messages rather than the struct's bytes.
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
  // Slot 99 of the action table holds the greeting.
  const ActionRecord& greeting = generated.character.actions[99];
  const std::int32_t hand = Bone(rig, HumanBone::RightHand);
  const std::int32_t shoulder = Bone(rig, HumanBone::RightUpperArm);
  puppet.Pose(greeting.firstFrame);
  const Vec3 leftStart = puppet.Place(Bone(rig, HumanBone::LeftHand));
  puppet.Pose(HighestFrame(puppet, greeting, hand));
  const Vec3 handPlace = puppet.Place(hand);
  const Vec3 shoulderPlace = puppet.Place(shoulder);
  EXPECT_GT(handPlace.y, shoulderPlace.y + 15);
  EXPECT_LT(handPlace.x, shoulderPlace.x);
  // The left hand stays where it was.
  EXPECT_NEAR(puppet.Place(Bone(rig, HumanBone::LeftHand)).y, leftStart.y, 3.0);
  // On the way the arm keeps to the side, a little forward, whatever the joints' axes.
  for (std::int32_t frame = greeting.firstFrame; frame <= greeting.lastFrame; ++frame) {
    puppet.Pose(frame);
    EXPECT_GT(puppet.Place(hand).z, -3.0) << "frame " << frame;
    EXPECT_LT(puppet.Place(hand).z, 12.0) << "frame " << frame;
  }
}

TEST_P(HumanoidMotionsTest, EveryActionStartsAndEndsWithTheArmsHangingByTheBody) {
  const Rig& rig = generated.rig;
  const auto at = [&](HumanBone bone) {
    return rig.joints[static_cast<std::size_t>(Bone(rig, bone))].worldPosition;
  };
  const struct {
    HumanBone upper, lower, hand;
  } arms[] = {{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
              {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
  Puppet puppet(generated);
  for (const ActionRecord* action : generated.Actions()) {
    for (const std::int32_t frame : {action->firstFrame, action->lastFrame}) {
      puppet.Pose(frame);
      for (const auto& arm : arms) {
        // The arm's length is taken from the rest worldPositions, so it does not change with the
        // pose.
        const double length =
            Length(at(arm.lower) - at(arm.upper)) + Length(at(arm.hand) - at(arm.lower));
        const Vec3 reach = puppet.Place(Bone(rig, arm.hand)) - puppet.Place(Bone(rig, arm.upper));
        // With an arm 50 long, the hand must be more than 42.5 below the upper arm and within 17.5
        // of it sideways.
        EXPECT_LT(reach.y, -0.85 * length) << action->name << " at " << frame;
        EXPECT_LT(std::fabs(reach.x), 0.35 * length) << action->name << " at " << frame;
      }
    }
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
    // The mean of both upper arms' heights above rest: must never drop below -0.02 and must peak
    // between 0.05 and 1.0.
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
    // Normalising makes the distance a length along the direction: {0, -0.3, 1} becomes about {0,
    // -0.29, 0.96}, so the bow needs 10 units mostly forward.
    const Vec3 along = Normalised(movement.direction);
    // Starting at zero, a joint that only moves the opposite way scores 0 and fails.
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
  // Slot 98 holds the new-mail action; for the left hand, outward is +x.
  puppet.Pose(HighestFrame(puppet, generated.character.actions[98], hand));
  EXPECT_GT(puppet.Place(hand).y, puppet.Place(shoulder).y + 15);
  EXPECT_GT(puppet.Place(hand).x, puppet.Place(shoulder).x);
}

TEST_P(HumanoidMotionsTest, FromFrameToFrameTheBodyMovesSmoothlyAndStaysWhole) {
  const Rig& rig = generated.rig;
  const std::int32_t leftHand = Bone(rig, HumanBone::LeftHand);
  const std::int32_t rightHand = Bone(rig, HumanBone::RightHand);
  const std::int32_t feet[] = {Bone(rig, HumanBone::LeftFoot), Bone(rig, HumanBone::RightFoot)};
  // PlayEveryFrame also fails any joint that turns 20° or more between neighbouring frames.
  PlayEveryFrame(generated, [&](const Puppet& puppet, std::int32_t frame) {
    // Hands never pass through the body, feet never through the floor.
    EXPECT_GT(puppet.Place(leftHand).x, 5.0) << "frame " << frame;
    EXPECT_LT(puppet.Place(rightHand).x, -5.0) << "frame " << frame;
    for (const std::int32_t foot : feet) EXPECT_GT(puppet.Place(foot).y, -46.5) << "frame " << frame;
  });
}

// Each joint's translation, rotation (as angles) and scale.
struct JointValues {
  Vec3 translate, rotate, scale;
};
using Pose = std::vector<JointValues>;

Pose RestPose(const Rig& rig) {
  Pose pose;
  for (const RigJoint& joint : rig.joints) {
    pose.push_back({joint.restTranslation, joint.restEuler, joint.restScale});
  }
  return pose;
}

Pose PoseAt(const Generated& generated, std::int32_t frame) {
  const KeyedTracks& tracks = generated.timeline.tracks();
  Pose pose;
  for (const RigJoint& joint : generated.rig.joints) {
    const auto at = [&](JointChannel x, JointChannel y, JointChannel z) {
      const auto value = [&](JointChannel channel) {
        // Curve hands back a unique_ptr, freed as soon as the value is read.
        return EvaluateCurve(*tracks.Curve(JointTrackName(joint, channel)), frame);
      };
      return Vec3{value(x), value(y), value(z)};
    };
    pose.push_back({at(JointChannel::TranslateX, JointChannel::TranslateY, JointChannel::TranslateZ),
                    at(JointChannel::RotateX, JointChannel::RotateY, JointChannel::RotateZ),
                    at(JointChannel::ScaleX, JointChannel::ScaleY, JointChannel::ScaleZ)});
  }
  return pose;
}

// Each action's first and last frames hold `pose` and no expression, so that actions follow
// each other without a jump.
void ExpectActionsStartAndEndIn(const Generated& generated, const Pose& pose) {
  for (const ActionRecord* action : generated.Actions()) {
    for (const std::int32_t frame : {action->firstFrame, action->lastFrame}) {
      const Pose now = PoseAt(generated, frame);
      for (std::size_t joint = 0; joint < pose.size(); ++joint) {
        SCOPED_TRACE(generated.rig.joints[joint].name + " in " + action->name + " at " +
                     std::to_string(frame));
        // Translation and scale compare as vectors; rotation goes through quaternions, because
        // angles that differ by whole turns give the same rotation.
        EXPECT_LT(Length(now[joint].translate - pose[joint].translate), 1e-6);
        EXPECT_LT(Length(now[joint].scale - pose[joint].scale), 1e-6);
        // A whole turn ends on other angles of the same rotation.
        const Quaternion q = FromEulerDegrees(now[joint].rotate);
        const Quaternion wanted = FromEulerDegrees(pose[joint].rotate);
        // The absolute dot product counts q and -q as one rotation.
        EXPECT_NEAR(std::fabs(q.w * wanted.w + q.x * wanted.x + q.y * wanted.y + q.z * wanted.z),
                    1.0, 1e-6);
      }
    }
  }
  for (const std::vector<std::string>& meshTracks : generated.rig.morphTracks) {
    for (const std::string& track : meshTracks) {
      const std::unique_ptr<ANIM> curve = generated.timeline.tracks().Curve(track);
      for (const ActionRecord* action : generated.Actions()) {
        // Morph weights must be exactly zero at both ends of every action.
        EXPECT_EQ(EvaluateCurve(*curve, action->firstFrame), 0.0) << track << " " << action->name;
        EXPECT_EQ(EvaluateCurve(*curve, action->lastFrame), 0.0) << track << " " << action->name;
      }
    }
  }
}

TEST_P(HumanoidMotionsTest, ActionsLieOnTheTimelineAndStartAndEndInTheIdlesFirstPose) {
  const std::vector<const ActionRecord*> actions = generated.Actions();
  // Generated's count must match the number of actions it lists.
  EXPECT_EQ(generated.count, static_cast<std::int32_t>(actions.size()));
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  for (const ActionRecord* action : actions) {
    EXPECT_GE(action->firstFrame, 1) << action->name;
    EXPECT_LE(action->lastFrame, generated.timeline.LastFrame()) << action->name;
    EXPECT_LT(action->firstFrame, action->lastFrame) << action->name;
    ranges.emplace_back(action->firstFrame, action->lastFrame);
  }
  std::sort(ranges.begin(), ranges.end());
  // After sorting by first frame, each range must end strictly before the next begins, so no two
  // actions share a frame.
  for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_LT(ranges[i - 1].second, ranges[i].first);
  // The reference is the idle's first pose as keyed on the timeline, not the rig's rest pose.
  ExpectActionsStartAndEndIn(generated, PoseAt(generated, generated.character.actions[0].firstFrame));
}

// [SECTION] The actions the program needs

TEST(GeneratedMotionsTest, EveryActionTheProgramStartsIsThere) {
  const Generated generated{HumanoidRig()};
  const ActionTable& actions = generated.character.actions;
  // Each of these slots has an id equal to its index, a name and the persp camera.
  for (const std::size_t id : {0u, 98u, 99u}) {
    EXPECT_EQ(actions[id].id, static_cast<std::int32_t>(id));
    EXPECT_FALSE(actions[id].name.empty());
    EXPECT_EQ(actions[id].camera, "persp");
  }
  ASSERT_TRUE(generated.character.scene.randomAction.has_value());
  // The random-action count is the last random id: ids 1 to count fill their slots and the slot
  // after is empty, with id -1.
  const std::int32_t lastRandom = generated.character.scene.randomAction->count;
  EXPECT_GE(lastRandom, 5);
  for (std::int32_t id = 1; id <= lastRandom; ++id) {
    EXPECT_EQ(actions[static_cast<std::size_t>(id)].id, id);
  }
  EXPECT_EQ(actions[static_cast<std::size_t>(lastRandom) + 1].id, -1);
  // A right-click on a pick mesh starts the action named after its joint.
  for (const PickRegion& pick : generated.rig.picks) {
    // Each pick region names an action that must exist with an id of 100 or more.
    const ActionRecord* reaction = generated.Named(pick.action);
    ASSERT_NE(reaction, nullptr) << pick.mesh;
    EXPECT_GE(reaction->id, 100);
  }
  EXPECT_NE(generated.Named("talk"), nullptr);
  ASSERT_TRUE(generated.character.scene.randomMessage.has_value());
}

TEST(GeneratedMotionsTest, RandomActionsFollowTheModelsClipsAndStopBelowTheNewMailNotice) {
  // The third argument is the first random id; the last one follows the model's clips but stops at
  // 97, below slot 98. From 1 the ids run to 7, from 4 to 10, and from 95 they stop at 97; from 98
  // or 400 the count stays 97 and the loop checks no id.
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
  // Counting with two thresholds: the mouth opens above 0.3 and closes only below 0.05, keeping
  // its state in between, so a weight wavering near 0.3 counts as one opening.
  std::int32_t openings = 0;
  bool open = false;
  for (std::int32_t frame = talk.firstFrame; frame <= talk.lastFrame; ++frame) {
    const double value = EvaluateCurve(*mouth, frame);
    EXPECT_LE(value, 0.8);  // the expression's weight
    if (!open && value > 0.3) ++openings;
    open = value > 0.3 ? true : value < 0.05 ? false : open;
  }
  // At least 8 openings in the talk action, none wider than 0.8.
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
  // With no morph tracks, breathing must come from the chest's x angle: more than two keys,
  // swinging between 0.5° and 3° from rest during the idle.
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
    // A rig that is not a humanoid is checked against its rest pose, not the idle's first frame.
    ExpectActionsStartAndEndIn(generated, RestPose(generated.rig));

    // The whole body turns about the vertical while its head stays at its height, and spins
    // round without a jerk.
    const ActionRecord& turn = *generated.Named("turn_left");
    PlayEveryFrame(generated, [&](const Puppet& puppet, std::int32_t frame) {
      // Only the middle frame of turn_left is measured, though every frame still gets
      // PlayEveryFrame's turn check.
      if (frame != (turn.firstFrame + turn.lastFrame) / 2) return;
      // Joint 2, which the checks treat as the head, keeps its height within 1 unit and ends more
      // than 10 units toward +x.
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
  // A rig with no joints still fills slots 0 and 99 and gives the idle messages.
  const Generated generated{Rig{}};
  EXPECT_EQ(generated.character.actions[0].id, 0);
  EXPECT_EQ(generated.character.actions[99].id, 99);
  EXPECT_FALSE(generated.character.actions[0].messages.empty());
}

}  // namespace
