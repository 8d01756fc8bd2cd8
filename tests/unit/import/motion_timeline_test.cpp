/*
 * Checks that a timeline built from a rig keys every joint channel at its rest value and every
 * morph track at zero, with no frames beyond the rest frame. It also checks that frame ranges are
 * handed out one after another.
 */
#include "tools/nimbet_import/motion_timeline.h"

#include <gtest/gtest.h>

#include "tests/unit/import/rig_test_models.h"
#include "tools/nimbet_import/rig_motion.h"

namespace {

double RestOf(const MotionTimeline& timeline, const std::string& track) {
  // Reads the first key's value; `at` throws if the track has no keys.
  return timeline.tracks().Curve(track)->keyValues.at(0);
}

TEST(MotionTimeline, HoldsEveryJointAndMorphTrackAtRest) {
  BuiltRig built = BuildForTest(HumanoidSource());
  Rig& rig = built.rig;
  // A non-uniform scale on one joint shows that each scale channel takes its own axis of the rest
  // scale.
  rig.joints[1].restScale = {1, 2, 3};
  const MotionTimeline timeline(rig);
  for (const RigJoint& joint : rig.joints) {
    SCOPED_TRACE(joint.name);
    const Vec3 rests[] = {joint.restTranslation, joint.restEuler, joint.restScale};
    for (int group = 0; group < 3; ++group) {
      // Channels are taken as three groups of x, y, z: translation, rotation, scale, so group 2
      // axis 1 is channel 7.
      const auto channel = [&](int axis) { return static_cast<JointChannel>(3 * group + axis); };
      EXPECT_EQ(RestOf(timeline, JointTrackName(joint, channel(0))), rests[group].x);
      EXPECT_EQ(RestOf(timeline, JointTrackName(joint, channel(1))), rests[group].y);
      EXPECT_EQ(RestOf(timeline, JointTrackName(joint, channel(2))), rests[group].z);
    }
  }
  EXPECT_EQ(RestOf(timeline, JointTrackName(rig.joints[1], JointChannel::ScaleZ)), 3.0);
  std::size_t morphTracks = 0;
  for (const std::vector<std::string>& tracks : rig.morphTracks) {
    for (const std::string& track : tracks) {
      EXPECT_EQ(RestOf(timeline, track), 0.0) << track;
      EXPECT_FALSE(timeline.tracks().HasKeys(track));
      ++morphTracks;
    }
  }
  EXPECT_EQ(morphTracks, kFaceMorphs.size());
  EXPECT_EQ(timeline.LastFrame(), 0);
}

TEST(MotionTimeline, HandsOutRangesAfterTheRestFrameInTurn) {
  MotionTimeline timeline(BuildForTest(HumanoidSource()).rig);
  // Frame 0 is the rest frame, so the first range starts at 1. Requests of 1 and of -5 each still
  // get two frames, 31 to 32 and 33 to 34, which leaves the last frame at 34.
  const FrameRange first = timeline.Reserve(30);
  const FrameRange tooShort = timeline.Reserve(1);
  const FrameRange negative = timeline.Reserve(-5);
  EXPECT_EQ(first.first, 1);
  EXPECT_EQ(first.last, 30);
  EXPECT_EQ(tooShort.first, 31);
  EXPECT_EQ(tooShort.last, 32);
  EXPECT_EQ(negative.first, 33);
  EXPECT_EQ(negative.last, 34);
  EXPECT_EQ(timeline.LastFrame(), 34);
}

}  // namespace
