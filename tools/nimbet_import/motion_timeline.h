// The frames of a character being imported: frame 0 holds the rest pose, which the program binds
// the skin in, and each action takes the next frames after it. Every animated value is a track of
// key frames (KeyedTracks), baked into the scene's curves at the end; a track rests at its rest
// value outside its keys, and the assembly keys that rest value at frame 0 in every track that
// has keys, so that the program binds the skin in the rest pose.
#pragma once

#include <cstdint>

#include "tools/make_character/keyed_tracks.h"
#include "tools/nimbet_import/character_rig.h"

inline constexpr std::int32_t kFramesPerSecond = 30;

class MotionTimeline {
 public:
  // Sets every joint channel's and morph track's rest value.
  explicit MotionTimeline(const Rig& rig);

  // The next `length` frames (at least 2), after the last range handed out.
  FrameRange Reserve(std::int32_t length);
  std::int32_t LastFrame() const { return lastFrame_; }

  KeyedTracks& tracks() { return tracks_; }
  const KeyedTracks& tracks() const { return tracks_; }

 private:
  KeyedTracks tracks_;
  std::int32_t lastFrame_ = 0;
};
