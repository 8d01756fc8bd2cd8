// A tone synthesiser for short action sounds: notes with a pitch glide, a few harmonics and a
// soft envelope, mixed into 16-bit mono PCM. Chimes, pops and jingles are lists of notes.
#pragma once

#include <cstdint>
#include <vector>

struct Note {
  double start = 0.0;          // seconds from the sound's start
  double duration = 0.1;       // seconds, the release included
  double frequency = 440.0;    // Hz at the start
  double endFrequency = 0.0;   // Hz at the end, gliding exponentially; 0 keeps the pitch
  double volume = 0.5;         // peak, 0 to 1
  double attack = 0.005;       // seconds to the peak; then an exponential decay to the end
  // Strength of the second and third harmonics: 0 a pure sine, higher a brighter bell or reed.
  double brightness = 0.0;
};

struct SoundClip {
  std::int32_t sampleRate = 22050;
  std::vector<std::int16_t> samples;  // mono
};

// The notes mixed, as long as the last note lasts; the mix is scaled down only if it would clip.
SoundClip Synthesise(const std::vector<Note>& notes, std::int32_t sampleRate = 22050);

// A RIFF WAVE file holding the clip as 16-bit PCM: the 44-byte header and the samples.
std::vector<std::uint8_t> EncodeWav(const SoundClip& clip);
