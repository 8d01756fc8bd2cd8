// The default character's action sounds, synthesised: chimes, pops, a boing and a jingle, each
// timed to the action that names it.
#include <cmath>
#include <tuple>

#include "tools/make_character/character_parts.h"

namespace character {
namespace {

// Equal-tempered pitch: 0 is A4 (440 Hz), each step a semitone.
double Pitch(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

// Semitones from A4 as Pitch takes them: kC5 = 3 gives 440 × 2^(3/12), about 523 Hz, and kC7 = 27
// about 2093 Hz.
constexpr int kC5 = 3, kD5 = 5, kE5 = 7, kF5 = 8, kG5 = 10, kA5 = 12, kC6 = 15, kE6 = 19,
              kG6 = 22, kC7 = 27;

// Bell passes a fixed pitch and 0.0 in the third and fourth fields of the Note, where Pop passes
// its from and to frequencies.
Note Bell(double start, int pitch, double duration = 0.6, double volume = 0.45) {
  return {start, duration, Pitch(pitch), 0.0, volume, 0.004, 0.8};
}

Note Pop(double start, double from, double to, double duration = 0.09, double volume = 0.6) {
  return {start, duration, from, to, volume, 0.003, 0.3};
}

std::vector<Note> Hello() {
  return {Bell(0.0, kC6), Bell(0.09, kE6), Bell(0.18, kG6), Bell(0.27, kC7, 0.9)};
}

std::vector<Note> Mail() {
  return {Pop(0.0, 500, 1400, 0.08), Bell(0.12, kE6, 0.7, 0.55), Bell(0.5, kC6, 0.9, 0.55)};
}

std::vector<Note> Wave() { return {Pop(0.45, 600, 1200), Pop(0.7, 700, 1400)}; }

// 0.3 s and 0.97 s are frames 9 and about 29, just before the nods at 10 and 30.
std::vector<Note> Nod() { return {Pop(0.3, 420, 260, 0.1), Pop(0.97, 420, 260, 0.1)}; }

std::vector<Note> Hop() {
  // The notes start 1.13 s apart, the 34 frames between the two hops.
  return {{0.32, 0.3, 180, 720, 0.6, 0.005, 0.4}, {1.45, 0.25, 200, 640, 0.45, 0.005, 0.4}};
}

std::vector<Note> Bow() { return {Bell(0.5, kG5, 0.8, 0.35), Bell(0.8, kE5, 0.8, 0.35),
                                  Bell(1.1, kC5, 1.0, 0.35)}; }

std::vector<Note> Hmm() {
  return {{0.3, 0.22, 480, 560, 0.4, 0.02, 0.1}, {0.6, 0.3, 520, 760, 0.4, 0.02, 0.1}};
}

std::vector<Note> Jingle() {
  const int melody[] = {kC5, kE5, kG5, kE5, kF5, kA5, kG5, kE5, kD5, kF5, kE5, kC5};
  std::vector<Note> notes;
  for (std::size_t i = 0; i < std::size(melody); ++i) {
    // Melody notes play an octave up every 0.25 s from 0.25 to 3.0 s; even indices add a softer
    // note two octaves below at the same moment, 18 notes in all.
    notes.push_back(Bell(0.25 + 0.25 * static_cast<double>(i), melody[i] + 12, 0.35, 0.4));
    if (i % 2 == 0) notes.push_back(Bell(0.25 + 0.25 * static_cast<double>(i), melody[i] - 12, 0.5, 0.25));
  }
  return notes;
}

std::vector<Note> Pat() {
  std::vector<Note> notes;
  const int sparkle[] = {kC7, kG6, kE6 + 12, kC7 + 5, kG6 + 7, kC7 + 12};
  for (std::size_t i = 0; i < std::size(sparkle); ++i) {
    notes.push_back(Bell(0.3 + 0.06 * static_cast<double>(i), sparkle[i], 0.3, 0.25));
  }
  return notes;
}

std::vector<Note> Giggle() {
  std::vector<Note> notes;
  for (int i = 0; i < 8; ++i) {
    const double base = i % 2 == 0 ? 700.0 : 900.0;
    // Eight pops 0.2 s apart, six frames, the spacing of the tickle's beats.
    notes.push_back(Pop(0.25 + 0.2 * i, base, base * 1.5, 0.08, 0.45));
  }
  return notes;
}

std::vector<Note> Clap() {
  // All four notes start at 0.55 s, about frame 16, just after the arm is up at 14.
  return {Pop(0.55, 900, 500, 0.08, 0.5), {0.55, 0.14, 2100, 1900, 0.3, 0.001, 1.0},
          {0.55, 0.12, 2930, 2700, 0.25, 0.001, 1.0}, {0.55, 0.1, 3710, 3500, 0.2, 0.001, 1.0}};
}

}  // namespace

std::vector<SoundFile> SynthesiseSounds() {
  // The greeting, heard at every start, comes from an MP3 file and the new-mail chime is
  // scrambled: the program reads all three kinds of sound file whenever it starts.
  constexpr SoundStorage kWave = SoundStorage::Wave;
  const std::tuple<const char*, std::vector<Note>, SoundStorage> scores[] = {
      {"hello.wav", Hello(), SoundStorage::Mp3BesideWave},
      {"mail.waz", Mail(), SoundStorage::Scrambled},
      {"wave.wav", Wave(), kWave},     {"nod.wav", Nod(), kWave},
      {"hop.wav", Hop(), kWave},       {"bow.wav", Bow(), kWave},
      {"hmm.wav", Hmm(), kWave},       {"jingle.wav", Jingle(), kWave},
      {"pat.wav", Pat(), kWave},       {"giggle.wav", Giggle(), kWave},
      {"clap.wav", Clap(), kWave},
  };
  std::vector<SoundFile> sounds;
  for (const auto& [name, notes, storage] : scores) {
    // clap.wav is made once, though both high fives name it; each name matches the sound of an
    // action in Actions().
    sounds.push_back({name, Synthesise(notes), storage});
  }
  return sounds;
}

}  // namespace character
