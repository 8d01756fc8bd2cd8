/*
 * Seeds the shared tracks with every joint's nine channel rest values and every morph track's rest
 * of 0. Reserve then hands out consecutive frame ranges after frame 0.
 */
#include "tools/nimbet_import/motion_timeline.h"

#include <algorithm>

#include "tools/nimbet_import/rig_motion.h"

MotionTimeline::MotionTimeline(const Rig& rig) {
  for (const RigJoint& joint : rig.joints) {
    const double rests[] = {
        joint.restTranslation.x, joint.restTranslation.y, joint.restTranslation.z,
        joint.restEuler.x,       joint.restEuler.y,       joint.restEuler.z,
        joint.restScale.x,       joint.restScale.y,       joint.restScale.z};
    for (std::size_t channel = 0; channel < std::size(rests); ++channel) {
      // Casting the index relies on JointChannel following this array's order: translation,
      // rotation, then scale, each x, y, z.
      tracks_.SetRest(JointTrackName(joint, static_cast<JointChannel>(channel)), rests[channel]);
    }
  }
  for (const std::vector<std::string>& meshTracks : rig.morphTracks) {
    for (const std::string& track : meshTracks) tracks_.SetRest(track, 0.0);
  }
}

FrameRange MotionTimeline::Reserve(std::int32_t length) {
  // With lastFrame_ 0, Reserve(1) gives 1..2, and a following Reserve(30) gives 3..32.
  const FrameRange range{lastFrame_ + 1, lastFrame_ + std::max(length, 2)};
  lastFrame_ = range.last;
  return range;
}
