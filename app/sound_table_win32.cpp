// The sound table. Each load and each start of a sound writes one line on standard error
// ("sound 3: ..."), and so does closing the device while silent ("sound: ..."): the program has
// no other trace of what it loaded and played, and tests read these lines where no sound card
// can be listened to.
//
// [SECTION] Device        InitSound, ReleaseSound, ReleaseWhenIdle
// [SECTION] Loading       LoadSoundList, LoadSoundSlot
// [SECTION] Playing       PlaySoundSlot, Stop, Rewind, Play
#include "app/sound_table_win32.h"

#include <windows.h>
#include <mmreg.h>
#include <dsound.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "sound/acm_decoder_win32.h"
#include "sound/sound_bytes_win32.h"
#include "sound/sound_names.h"
#include "sound/sound_scrambling.h"
#include "sound/sound_source.h"
#include "sound/wave_format.h"
#include "win32/text_win32.h"

namespace {

// Software mixing with volume, pan and frequency control, heard while other programs have the
// focus, and the play cursor of the newer drivers.
constexpr DWORD kBufferFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                               DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                               DSBCAPS_GETCURRENTPOSITION2;

// How often the main loop's calls look whether a sound is in use, and how long none must be
// before the device goes.
constexpr std::uint32_t kIdleCheckMs = 500;
constexpr std::uint32_t kIdleReleaseMs = 3000;

// A sound ready for its buffer: its PCM format block and its samples, owned or borrowed.
struct LoadedSound {
  std::vector<std::uint8_t> format;
  std::vector<std::uint8_t> owned;        // decoded or unscrambled samples
  std::span<const std::uint8_t> samples;  // `owned`, or the source's own data
  bool decoded = false;                   // by the codec
};

void Report(std::int32_t slot, const std::string& text) {
  std::fprintf(stderr, "sound %d: %s\n", static_cast<int>(slot), text.c_str());
}

std::string Describe(const LoadedSound& sound, const std::string& name) {
  const WaveFormat format = ReadWaveFormat(sound.format);
  return std::string(sound.decoded ? "decoded, " : "") +
         (IsScrambledSoundName(name) ? "unscrambled, " : "") +
         std::to_string(format.samplesPerSecond) + " Hz, " + std::to_string(format.channels) +
         (format.channels == 1 ? " channel, " : " channels, ") +
         std::to_string(format.bitsPerSample) + "-bit, " + std::to_string(sound.samples.size()) +
         " bytes";
}

// The source decoded when it is not PCM and unscrambled when its name says so.
std::optional<LoadedSound> Decode(const SoundSource& source, const std::string& name,
                                  std::string& error) {
  LoadedSound sound;
  const bool scrambled = IsScrambledSoundName(name);
  const WaveFormat format = ReadWaveFormat(source.format);
  if (format.formatTag == kWaveFormatPcm) {
    sound.format = source.format;
    // Whole frames only: a buffer holds no part of one.
    const std::span<const std::uint8_t> frames =
        source.data.first(source.data.size() - source.data.size() % format.blockAlign);
    if (frames.empty()) {
      error = "less than one frame of sound";
      return std::nullopt;
    }
    // A resource is read-only: scrambled data is unscrambled in a copy.
    if (scrambled) sound.owned.assign(frames.begin(), frames.end());
    sound.samples = frames;
  } else {
    std::optional<PcmSound> pcm = DecodeToPcm(source.format, source.data, error);
    if (!pcm) return std::nullopt;
    sound.format = std::move(pcm->format);
    sound.owned = std::move(pcm->samples);
    sound.decoded = true;
  }
  if (!sound.owned.empty()) sound.samples = sound.owned;
  if (scrambled) UnscrambleSound(sound.owned);
  return sound;
}

// A secondary buffer holding the samples, or null.
IDirectSoundBuffer* FilledBuffer(IDirectSound& device, LoadedSound& sound, std::string& error) {
  DSBUFFERDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = kBufferFlags;
  description.dwBufferBytes = static_cast<DWORD>(sound.samples.size());
  description.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(sound.format.data());
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(device.CreateSoundBuffer(&description, &buffer, nullptr))) {
    error = "no sound buffer for it";
    return nullptr;
  }
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0;
  DWORD secondBytes = 0;
  if (FAILED(buffer->Lock(0, description.dwBufferBytes, &first, &firstBytes, &second,
                          &secondBytes, 0))) {
    buffer->Release();
    error = "its sound buffer cannot be filled";
    return nullptr;
  }
  std::memcpy(first, sound.samples.data(), firstBytes);
  if (second) std::memcpy(second, sound.samples.data() + firstBytes, secondBytes);
  buffer->Unlock(first, firstBytes, second, secondBytes);
  return buffer;
}

}  // namespace

void SoundTable::ComRelease::operator()(IDirectSound* device) const { device->Release(); }
void SoundTable::ComRelease::operator()(IDirectSoundBuffer* buffer) const { buffer->Release(); }

// [SECTION] Device

void SoundTable::InitSound() {
  // Without a sound device the program runs silent, and says nothing.
  if (!OpenDevice()) return;
  deviceOpened = true;
  if (FAILED(directSound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL))) {
    ShowMessageBox(nullptr, "DirectSoundの初期化に失敗しました", "ERROR, SetCooperativeLevel",
                   MB_OK);
  }
}

bool SoundTable::OpenDevice() {
  IDirectSound* device = nullptr;
  if (FAILED(DirectSoundCreate(nullptr, &device, nullptr))) return false;
  directSound.reset(device);
  return true;
}

void SoundTable::ReleaseSound() {
  for (auto& buffer : soundBuffers) buffer.reset();
  directSound.reset();
}

bool SoundTable::AnySoundInUse() const {
  for (std::size_t slot = 0; slot < soundBuffers.size(); ++slot) {
    if (stoppedPartWay[slot]) return true;
    DWORD status = 0;
    const auto& buffer = soundBuffers[slot];
    if (buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) {
      return true;
    }
  }
  return false;
}

void SoundTable::ReleaseWhenIdle(std::uint32_t nowMs) {
  if (!directSound || nowMs - lastIdleCheckMs < kIdleCheckMs) return;
  lastIdleCheckMs = nowMs;
  if (AnySoundInUse()) {
    quietSinceMs.reset();
    return;
  }
  if (!quietSinceMs) quietSinceMs = nowMs;
  if (nowMs - *quietSinceMs < kIdleReleaseMs) return;
  ReleaseSound();
  quietSinceMs.reset();
  std::fprintf(stderr, "sound: device closed while silent\n");
}

// [SECTION] Loading

std::int32_t SoundTable::LoadSoundList(const std::vector<std::string>& names) {
  if (names.empty() || !directSound) return 0;
  std::int32_t loaded = 0;
  for (std::size_t i = 0; i < names.size() && i < soundBuffers.size(); ++i) {
    if (names[i].empty()) continue;
    const auto slot = static_cast<std::int32_t>(i);
    soundBuffers[i].reset();
    if (LoadSoundSlot(slot, names[i])) ++loaded;
  }
  return loaded;
}

bool SoundTable::LoadSoundSlot(std::int32_t slot, const std::string& name) {
  if (!directSound || slot < 0 || slot >= kSoundSlots) return false;
  std::string error;
  const std::optional<SoundBytes> bytes = ReadSoundBytes(name, error);
  std::optional<LoadedSound> sound;
  if (bytes) {
    const SoundSourceResult source = ReadSoundSource(bytes->Bytes());
    error = source.error;
    if (source.source) sound = Decode(*source.source, name, error);
  }
  soundBuffers[slot].reset();
  loadedNames[slot].clear();
  if (sound) soundBuffers[slot].reset(FilledBuffer(*directSound, *sound, error));
  if (!soundBuffers[slot]) {
    Report(slot, name + ": " + error + "; the slot stays empty");
    return false;
  }
  loadedNames[slot] = name;
  Report(slot, name + ": loaded from " + bytes->origin + ", " + Describe(*sound, name));
  return true;
}
// [SECTION] Playing

IDirectSoundBuffer* SoundTable::Buffer(std::int32_t slot) const {
  return slot >= 0 && slot < kSoundSlots ? soundBuffers[slot].get() : nullptr;
}

void SoundTable::PlaySoundSlot(std::int32_t slot) {
  Rewind(slot);
  Play(slot);
}

IDirectSoundBuffer* SoundTable::ReadyBuffer(std::int32_t slot) {
  if (slot < 0 || slot >= kSoundSlots) return nullptr;
  if (IDirectSoundBuffer* buffer = Buffer(slot)) return buffer;
  const std::string name = loadedNames[slot];  // a copy: loading clears the slot's first
  if (name.empty() || !deviceOpened) return nullptr;
  if (!directSound) {
    if (!OpenDevice()) return nullptr;
    directSound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL);
  }
  LoadSoundSlot(slot, name);
  return Buffer(slot);
}

void SoundTable::Stop(std::int32_t slot) {
  IDirectSoundBuffer* buffer = Buffer(slot);
  if (!buffer) return;
  DWORD status = 0;
  const bool wasPlaying = SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
  if (SUCCEEDED(buffer->Stop()) && wasPlaying) {
    stoppedPartWay[slot] = true;
    Report(slot, "stopped");
  }
}

void SoundTable::Rewind(std::int32_t slot) {
  IDirectSoundBuffer* buffer = Buffer(slot);
  if (!buffer) return;
  buffer->SetCurrentPosition(0);
  stoppedPartWay[slot] = false;
}

void SoundTable::Play(std::int32_t slot) {
  IDirectSoundBuffer* buffer = ReadyBuffer(slot);
  if (!buffer) return;
  stoppedPartWay[slot] = false;
  quietSinceMs.reset();
  if (SUCCEEDED(buffer->Play(0, 0, 0))) Report(slot, "playing");
}
