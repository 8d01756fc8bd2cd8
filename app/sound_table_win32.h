// The sound table: the DirectSound device and the action sounds in slots 0–99, each a
// secondary buffer holding one whole sound as PCM, decoded when the scene is loaded so that
// starting a sound is only a rewind and a play. It owns the device and the buffers and releases
// them, buffers first, in ReleaseSound or when destroyed. Without a device nothing loads; for
// an empty slot, or a number outside 0–99, every call that plays or stops does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/action_sequencer.h"

struct IDirectSound;
struct IDirectSoundBuffer;

class SoundTable {
 public:
  SoundTable() = default;
  SoundTable(const SoundTable&) = delete;
  SoundTable& operator=(const SoundTable&) = delete;
  ~SoundTable() { ReleaseSound(); }

  // Creates the device at start-up; a device that refuses the cooperative level shows a box.
  void InitSound();
  void ReleaseSound();

  // Sound name i into slot i, for the names below 100 that are not empty; the count loaded.
  std::int32_t LoadSoundList(const std::vector<std::string>& names);
  bool LoadSoundSlot(std::int32_t slot, const std::string& name);

  void PlaySoundSlot(std::int32_t slot);  // from the start, once
  void Stop(std::int32_t slot);
  void Rewind(std::int32_t slot);  // back to the sound's start
  void Play(std::int32_t slot);    // once, from where it stands

 private:
  struct ComRelease {
    void operator()(IDirectSound* device) const;
    void operator()(IDirectSoundBuffer* buffer) const;
  };
  IDirectSoundBuffer* Buffer(std::int32_t slot) const;

  std::unique_ptr<IDirectSound, ComRelease> directSound;  // null when creating it failed
  std::array<std::unique_ptr<IDirectSoundBuffer, ComRelease>, kSoundSlots> soundBuffers;
};
