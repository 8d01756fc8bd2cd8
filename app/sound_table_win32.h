// The sound table: the action sounds in slots 0–99, as the sequencer, the frame draw and the
// window input stop, rewind and play them. The sound device and the buffers it loads come with
// the sound subsystem; until then every slot is empty, and for an empty slot, or one outside
// 0–99, each call does nothing.
#pragma once

#include <cstdint>

class SoundTable {
 public:
  void Stop(std::int32_t) {}
  void Rewind(std::int32_t) {}  // back to the sound's start
  void Play(std::int32_t) {}    // once, from where it stands
};
