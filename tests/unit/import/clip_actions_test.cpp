#include "tools/nimbet_import/clip_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "tests/unit/import/rig_test_models.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// The humanoid's nodes: the root "Armature", then joint j of HumanoidJoints() at 1 + j.
constexpr std::int32_t kArmatureNode = 0;
constexpr std::int32_t kHipsNode = 1;
constexpr std::int32_t kSpineNode = 2;
constexpr std::int32_t kHeadNode = 5;
constexpr std::int32_t kBodyMesh = 0;

const Quaternion kStandingOnZ = AxisAngle({1, 0, 0}, 90);

// The humanoid as a z-up tool writes it: under a root that stands it on the file's z axis.
SourceModel ZUpHumanoid() {
  HumanoidSourceOptions options;
  options.root = Compose({{}, kStandingOnZ, {1, 1, 1}});
  options.upAxis = UpAxis::Z;
  return HumanoidSource(options);
}

// Everything an import hands AddClipActions, with the model's clips set by the test.
struct Importing {
  SourceModel source = ZUpHumanoid();
  BuiltRig built = BuildForTest(source);
  MotionTimeline timeline{built.rig};
  ActionTable actions;
  ImportReport report;

  std::int32_t Add(std::int32_t firstId = 1) {
    return AddClipActions(source, built.rig, timeline, actions, firstId, report);
  }
  const RigJoint& JointOf(std::int32_t node) const {
    return built.rig
        .joints[static_cast<std::size_t>(built.rig.jointOfNode[static_cast<std::size_t>(node)])];
  }
  // The track's value at a frame: its key there.
  double At(const std::string& track, std::int32_t frame) const {
    const std::unique_ptr<ANIM> curve = timeline.tracks().Curve(track);
    for (std::size_t i = 0; i < curve->keyTimes.size(); ++i) {
      if (curve->keyTimes[i] == frame) return curve->keyValues[i];
    }
    ADD_FAILURE() << track << " has no key at frame " << frame;
    return std::numeric_limits<double>::quiet_NaN();
  }
  Vec3 At(const RigJoint& joint, JointChannel first, std::int32_t frame) const {
    const auto channel = [&](int axis) {
      return static_cast<JointChannel>(static_cast<int>(first) + axis);
    };
    return {At(JointTrackName(joint, channel(0)), frame),
            At(JointTrackName(joint, channel(1)), frame),
            At(JointTrackName(joint, channel(2)), frame)};
  }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
  const double dot =
      actual.w * expected.w + actual.x * expected.x + actual.y * expected.y + actual.z * expected.z;
  EXPECT_NEAR(std::fabs(dot), 1.0, 1e-9);
}

// A clip of one second turning a node by 0 to `degrees` about an axis after its rest turn, keyed
// every quarter second: each key less than half a turn from the last, as files key whole turns.
SourceClip WholeTurn(std::int32_t node, const Quaternion& rest, const Vec3& axis,
                     double degrees = 350.0) {
  SourceClip clip;
  clip.name = "turn";
  clip.seconds = 1.0;
  NodeChannel& channel = clip.nodes.emplace_back();
  channel.node = node;
  for (int quarter = 0; quarter <= 4; ++quarter) {
    channel.rotations.push_back(
        {quarter / 4.0, Multiply(rest, AxisAngle(axis, degrees * quarter / 4))});
  }
  return clip;
}

struct TurnCase {
  const char* name;
  std::int32_t node;
  Quaternion rest;       // the node's own turn in the file, which the clip keys too
  Quaternion sceneRest;  // that turn in the scene, where the rig's turn undoes the root's
  Vec3 axis;
  double degrees;
  JointChannel turning;  // the scene angle that carries the turn
};

class ClipTurns : public testing::TestWithParam<TurnCase> {};

TEST_P(ClipTurns, KeyEveryFrameWithoutFlipsOrWholeTurnJumps) {
  const TurnCase& c = GetParam();
  Importing importing;
  importing.source.clips = {WholeTurn(c.node, c.rest, c.axis, c.degrees)};
  ASSERT_EQ(importing.Add(), 1);
  const ActionRecord& action = importing.actions[1];
  ASSERT_EQ(action.lastFrame - action.firstFrame + 1, 31);

  const RigJoint& joint = importing.JointOf(c.node);
  const double step = c.degrees / 30.0;
  Vec3 previous = importing.At(joint, JointChannel::RotateX, action.firstFrame);
  for (std::int32_t frame = action.firstFrame; frame <= action.lastFrame; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const Vec3 angles = importing.At(joint, JointChannel::RotateX, frame);
    EXPECT_LE(std::fabs(angles.x - previous.x), step + 1e-3);
    EXPECT_LE(std::fabs(angles.y - previous.y), step + 1e-3);
    EXPECT_LE(std::fabs(angles.z - previous.z), step + 1e-3);
    const double degrees = c.degrees * (frame - action.firstFrame) / 30.0;
    ExpectSameRotation(FromEulerDegrees(angles), Multiply(c.sceneRest, AxisAngle(c.axis, degrees)));
    previous = angles;
  }
  EXPECT_NEAR(importing.At(JointTrackName(joint, c.turning), action.lastFrame), c.degrees, 1e-4);
}

// 300° in 30 frames passes 90° about y at frame 9: with the head tilted 20° about z first, that is
// gimbal lock, where only the difference of the x and z angles is given.
INSTANTIATE_TEST_SUITE_P(
    Joints, ClipTurns,
    testing::Values(
        TurnCase{"RootAboutTheCharactersUp",
                 kArmatureNode,
                 kStandingOnZ,
                 {},
                 {0, 1, 0},
                 350,
                 JointChannel::RotateY},
        TurnCase{"SpineAboutY", kSpineNode, {}, {}, {0, 1, 0}, 350, JointChannel::RotateY},
        TurnCase{"HeadNoddingAboutX", kHeadNode, {}, {}, {1, 0, 0}, 350, JointChannel::RotateX},
        TurnCase{"HeadTiltingAboutZ", kHeadNode, {}, {}, {0, 0, 1}, 350, JointChannel::RotateZ},
        TurnCase{"TiltedHeadThroughGimbalLock",
                 kHeadNode,
                 AxisAngle({0, 0, 1}, 20),
                 AxisAngle({0, 0, 1}, 20),
                 {0, 1, 0},
                 300,
                 JointChannel::RotateY}),
    CaseName<TurnCase>);

TEST(ClipActions, MoveAndScaleJointsInTheScenesSpaceAsTheRestPoseWasMoved) {
  Importing importing;
  SourceClip& clip = importing.source.clips.emplace_back();
  clip.seconds = 1.0;
  const Vec3 rootMove{0.1, 0.2, 0.3};
  const Vec3 hipsMove{0, 1.05, 0.02};
  clip.nodes.push_back({kArmatureNode, {{0, {}}, {1, rootMove}}, {}, {}});
  clip.nodes.push_back({kHipsNode, {{1, hipsMove}}, {}, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}});
  ASSERT_EQ(importing.Add(), 1);

  const Rig& rig = importing.built.rig;
  const std::int32_t first = importing.actions[1].firstFrame;
  const RigJoint& root = importing.JointOf(kArmatureNode);
  const RigJoint& hips = importing.JointOf(kHipsNode);
  // The root's translation is a point of the file's space; any other is an offset in its
  // parent's, which only the scale changes.
  ExpectNear(importing.At(root, JointChannel::TranslateX, first + 30),
             Rotate(rig.turn, rootMove) * rig.scale + rig.shift, 1e-9);
  ExpectNear(importing.At(root, JointChannel::TranslateX, first), root.restTranslation, 1e-9);
  ExpectNear(importing.At(hips, JointChannel::TranslateX, first + 30), hipsMove * rig.scale, 1e-9);
  ExpectNear(importing.At(hips, JointChannel::ScaleX, first + 15), {1.5, 1.5, 1.5}, 1e-9);
  ExpectNear(importing.At(hips, JointChannel::ScaleX, first + 30), {2, 2, 2}, 1e-9);
  // What the clip does not move keeps no keys of its own.
  EXPECT_FALSE(importing.timeline.tracks().HasKeys(JointTrackName(hips, JointChannel::RotateX)));
  EXPECT_FALSE(importing.timeline.tracks().HasKeys(
      JointTrackName(importing.JointOf(kSpineNode), JointChannel::TranslateY)));
}

TEST(ClipActions, WeighTheMeshsMorphTargetsInTheirTracks) {
  Importing importing;
  SourceClip& clip = importing.source.clips.emplace_back();
  clip.name = "Smile";
  clip.seconds = 1.0;
  // blink from 0 to 1, aa held at 0.2, happy past the end of what a weight can be.
  clip.morphs.push_back({kHumanoidFaceMesh, {{1.0, {1.0, 0.2, 3.0}}, {0.0, {0.0, 0.2, 3.0}}}});
  // A mesh without targets and one that is not there weigh nothing.
  clip.morphs.push_back({kBodyMesh, {{0.0, {1.0}}}});
  clip.morphs.push_back({42, {{0.0, {1.0}}}});
  ASSERT_EQ(importing.Add(), 1);

  const ActionRecord& action = importing.actions[1];
  const auto weight = [&](std::int32_t morph, std::int32_t frame) {
    return importing.At(MorphTrackName(kHumanoidFaceMesh, morph), action.firstFrame + frame);
  };
  EXPECT_DOUBLE_EQ(weight(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(weight(0, 15), 0.5);
  EXPECT_DOUBLE_EQ(weight(0, 30), 1.0);
  EXPECT_DOUBLE_EQ(weight(1, 10), 0.2);
  EXPECT_DOUBLE_EQ(weight(2, 10), 1.0);
  EXPECT_EQ(action.name, "Smile");
}

TEST(ClipActions, TakeNamesTheSceneCanHoldAndIdsUpTo97) {
  Importing importing;
  // Model files name clips in UTF-8, which a scene's names cannot hold.
  const std::string japanese = reinterpret_cast<const char*>(u8"手を振る");
  const std::vector<std::string> names = {"Wave", "Wave", "", japanese, "big jump", "x\"y"};
  for (const std::string& name : names) {
    SourceClip& clip = importing.source.clips.emplace_back(WholeTurn(kHeadNode, {}, {1, 0, 0}));
    clip.name = name;
  }
  SourceClip& still = importing.source.clips.emplace_back();
  still.name = "props only";
  still.nodes.push_back({-1, {{0, {1, 2, 3}}}, {}, {}});
  importing.source.clips.push_back(WholeTurn(kHeadNode, {}, {0, 1, 0}));

  ASSERT_EQ(importing.Add(92), 6);
  const std::vector<std::string> expected = {"Wave", "Wave_2", "clip3", "clip4", "big_jump", "x_y"};
  std::int32_t nextFrame = 1;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ActionRecord& action = importing.actions[92 + i];
    EXPECT_EQ(action.id, static_cast<std::int32_t>(92 + i));
    EXPECT_EQ(action.name, expected[i]);
    EXPECT_EQ(action.camera, "persp");
    EXPECT_EQ(action.firstFrame, nextFrame);
    EXPECT_EQ(action.lastFrame, nextFrame + 30);
    nextFrame = action.lastFrame + 1;
  }
  EXPECT_EQ(importing.actions[98].id, -1);
  EXPECT_EQ(importing.timeline.LastFrame(), nextFrame - 1);
  ASSERT_EQ(importing.report.dropped.size(), 2u);
  EXPECT_NE(importing.report.dropped[0].find("\"props only\""), std::string::npos);
  EXPECT_NE(importing.report.dropped[1].find("1 clips left out"), std::string::npos);
}

TEST(ClipActions, NamesAvoidTheActionsAlreadyMadeAndThePickedJoints) {
  Importing importing;
  importing.actions[0].id = 0;
  importing.actions[0].name = "idle";
  importing.built.rig.picks.push_back({BodyPart::Head, "pick_head", "Head"});
  for (const char* name : {"idle", "Head"}) {
    SourceClip& clip = importing.source.clips.emplace_back(WholeTurn(kHeadNode, {}, {1, 0, 0}));
    clip.name = name;
  }
  ASSERT_EQ(importing.Add(), 2);
  EXPECT_EQ(importing.actions[1].name, "idle_2");
  EXPECT_EQ(importing.actions[2].name, "Head_2");
}

bool AllFinite(const KeyedTracks& tracks, const std::string& track) {
  const std::unique_ptr<ANIM> curve = tracks.Curve(track);
  for (const double value : curve->keyValues) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

TEST(ClipActions, SurviveHostileClips) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double infinity = std::numeric_limits<double>::infinity();
  Importing importing;
  SourceClip& hostile = importing.source.clips.emplace_back();
  hostile.seconds = 1e300;
  NodeChannel spine;
  spine.node = kSpineNode;
  for (int i = 0; i < 200000; ++i) {
    // Unsorted, repeated and far-off times among NaN keys and rotations of no length.
    const double seconds = (i * 7919 % 200000) / 1000.0 - 50.0;
    spine.rotations.push_back({seconds, AxisAngle({0, 1, 0}, i)});
    spine.rotations.push_back({seconds, {0, 0, 0, 0}});
    spine.translations.push_back({i % 3 == 0 ? nan : seconds, {1e308, -1e308, i % 2 ? 1e308 : 0}});
  }
  spine.rotations.push_back({nan, {1, 0, 0, 0}});
  spine.scales.push_back({0.5, {infinity, 1, 1}});
  spine.scales.push_back({-infinity, {1, 1, 1}});
  hostile.nodes = {spine, {1 << 30, {}, {}, {}}, {-7, {}, {}, {}}};
  hostile.morphs.push_back({kHumanoidFaceMesh, {{nan, {1.0}}, {0.0, {}}, {0.1, {nan, infinity}}}});

  SourceClip& timeless = importing.source.clips.emplace_back();
  timeless.seconds = nan;
  timeless.nodes.push_back({kHeadNode, {}, {{2.0, AxisAngle({1, 0, 0}, 30)}}, {}});

  ASSERT_EQ(importing.Add(), 2);
  const ActionRecord& cut = importing.actions[1];
  EXPECT_EQ(cut.lastFrame - cut.firstFrame + 1, 30 * 30 + 1);
  const ActionRecord& untimed = importing.actions[2];
  EXPECT_EQ(untimed.lastFrame - untimed.firstFrame + 1, 2 * 30 + 1);
  for (const RigJoint& joint : importing.built.rig.joints) {
    for (int channel = 0; channel < 9; ++channel) {
      EXPECT_TRUE(AllFinite(importing.timeline.tracks(),
                            JointTrackName(joint, static_cast<JointChannel>(channel))))
          << joint.name << " " << channel;
    }
  }
  for (const std::vector<std::string>& tracks : importing.built.rig.morphTracks) {
    for (const std::string& track : tracks)
      EXPECT_TRUE(AllFinite(importing.timeline.tracks(), track));
  }
}

}  // namespace
