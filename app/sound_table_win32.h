// The sound table: the DirectSound device and the action sounds in slots 0–99, each a
// secondary buffer holding one whole sound as PCM, decoded when the scene is loaded so that
// starting a sound is only a rewind and a play. It owns the device and the buffers and releases
// them, buffers first, in ReleaseSound or when destroyed. Without a device nothing loads; for
// an empty slot, or a number outside 0–99, every call that plays or stops does nothing.
//
// An open device costs CPU even in silence (its mixer runs on), so a table that has played
// nothing for a few seconds lets the device and its buffers go; the next Play opens it again and
// loads that slot's sound once more, from the name it loaded from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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

  // Called from the main loop with the wall clock: lets the device go once no sound has played
  // (or stood stopped part-way, to go on later) for three seconds.
  void ReleaseWhenIdle(std::uint32_t nowMs);

 private:
  struct ComRelease {
    void operator()(IDirectSound* device) const;
    void operator()(IDirectSoundBuffer* buffer) const;
  };
  IDirectSoundBuffer* Buffer(std::int32_t slot) const;
  bool OpenDevice();
  // The slot's buffer, with the device opened and the sound loaded again if they were let go.
  IDirectSoundBuffer* ReadyBuffer(std::int32_t slot);
  bool AnySoundInUse() const;

  std::unique_ptr<IDirectSound, ComRelease> directSound;  // null when creating it failed
  std::array<std::unique_ptr<IDirectSoundBuffer, ComRelease>, kSoundSlots> soundBuffers;
  bool deviceOpened = false;  // InitSound made a device: it may be opened again
  std::array<std::string, kSoundSlots> loadedNames;  // what each slot loaded from, or empty
  std::array<bool, kSoundSlots> stoppedPartWay{};    // stopped while playing, not rewound since
  std::uint32_t lastIdleCheckMs = 0;
  std::optional<std::uint32_t> quietSinceMs;  // no sound in use since, as last checked
};
