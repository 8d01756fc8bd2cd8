/*
 * Checks KeyedTracks, which holds a rest value and frame keys for each named track and turns a
 * track into an ANIM curve. RestAtActionEnds must run after the keys are added: it puts the rest
 * value at each action's first and last frame unless a key is already there.
 */
#include "tools/make_character/keyed_tracks.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyedTracksTest, ActionsStartAndEndAtRest) {
  KeyedTracks tracks;
  tracks.SetRest("arm", 5.0);
  tracks.Key("arm", 15, 90.0);
  tracks.Key("arm", 30, 45.0);  // a key of its own at an action's end stays
  const FrameRange actions[] = {{1, 10}, {11, 30}};
  // Rest keys are added at frames 1, 10 and 11, giving value 5; frame 30 keeps its own key of 45.
  tracks.RestAtActionEnds(actions);
  const std::unique_ptr<ANIM> curve = tracks.Curve("arm");
  EXPECT_EQ(curve->keyTimes, (std::vector<double>{1, 10, 11, 15, 30}));
  EXPECT_EQ(curve->keyValues, (std::vector<double>{5, 5, 5, 90, 45}));
  // Flat tangents: every segment eases in and out.
  EXPECT_EQ(curve->outAngles, std::vector<double>(5, 0.0));
}

TEST(KeyedTracksTest, AnUnkeyedTrackHoldsItsRestValue) {
  KeyedTracks tracks;
  tracks.SetRest("scale", 1.0);
  const FrameRange actions[] = {{1, 10}};
  tracks.RestAtActionEnds(actions);
  EXPECT_FALSE(tracks.HasKeys("scale"));
  const std::unique_ptr<ANIM> curve = tracks.Curve("scale");
  EXPECT_EQ(curve->keyTimes, std::vector<double>{1.0});
  EXPECT_EQ(curve->keyValues, std::vector<double>{1.0});
  // A name that was never set gives one key of value 0.
  EXPECT_EQ(tracks.Curve("never named")->keyValues, std::vector<double>{0.0});
}

}  // namespace
