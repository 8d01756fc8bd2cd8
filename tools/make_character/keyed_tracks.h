// The key frames of a character's animated values (joint channels, blend weights, material,
// camera and light curves), written action by action and turned into the scene's curves. Every
// track rests at its rest value at the first and last frame of each action, so that actions
// start and end in the bind pose and follow each other without a jump.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "maths/curve.h"

struct FrameRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

class KeyedTracks {
 public:
  // The value a track holds outside the actions' keys; 0 unless set. Set it before keying.
  void SetRest(const std::string& track, double value);
  // A key at a frame; a second key at the same frame replaces the first.
  void Key(const std::string& track, std::int32_t frame, double value);

  // Rest keys at each action's first and last frame, where a track has none, for every track
  // that has keys.
  void RestAtActionEnds(std::span<const FrameRange> actions);

  bool HasKeys(const std::string& track) const;
  // The track's keys with flat tangents (each segment eases in and out), or a one-key curve at
  // frame 1 holding the rest value when the track has none.
  std::unique_ptr<ANIM> Curve(const std::string& track) const;

 private:
  struct Track {
    double rest = 0.0;
    std::map<std::int32_t, double> keys;
  };
  std::map<std::string, Track> tracks_;
};
