/*
 * Mixes notes into a buffer of doubles as long as the latest note end, each note adding its
 * harmonics and envelope from its own start sample. The mix is then scaled to fit and rounded to
 * 16-bit samples. EncodeWav puts those samples behind a 44-byte RIFF WAVE header, every field
 * little-endian.
 */
#include "tools/make_character/tone_synthesiser.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "sound/little_endian.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// The envelope of a note at time t into it: a linear rise, then a decay that reaches about
// 1/1000 at the end, so that notes fade out without a click.
double Envelope(const Note& note, double t) {
  if (t < note.attack) return t / note.attack;
  const double decayTime = std::max(note.duration - note.attack, 1e-6);
  // exp(-6.9) ≈ 0.001 at the note's end; the floor on decayTime keeps the division finite when
  // attack reaches duration.
  return std::exp(-6.9 * (t - note.attack) / decayTime);
}

void AddNote(std::vector<double>& mix, const Note& note, std::int32_t sampleRate) {
  // A start of 0.1 s at 22050 Hz is sample 2205.
  const auto first = static_cast<std::size_t>(std::lround(note.start * sampleRate));
  const auto count = static_cast<std::size_t>(std::lround(note.duration * sampleRate));
  // Gliding 440 Hz to 880 Hz gives a ratio of 2, so halfway through the note the pitch is 440·√2 ≈
  // 622 Hz.
  const double glide = note.endFrequency > 0.0 ? note.endFrequency / note.frequency : 1.0;
  double phase = 0.0;
  // The buffer end bounds the loop too, since rounding start and duration separately can overshoot
  // the mix length.
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double frequency = note.frequency * std::pow(glide, t / note.duration);
    // Accumulating the phase, not computing it from t, keeps the wave continuous while the
    // frequency changes.
    phase += kTwoPi * frequency / sampleRate;
    const double tone = std::sin(phase) + note.brightness * 0.5 * std::sin(2 * phase) +
                        note.brightness * 0.25 * std::sin(3 * phase);
    // 1 + 0.75·brightness is the sum of the harmonic amplitudes, so a note's tone never exceeds
    // its volume.
    mix[first + i] += note.volume * Envelope(note, t) * tone / (1.0 + 0.75 * note.brightness);
  }
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (const char letter : tag) out.push_back(static_cast<std::uint8_t>(letter));
}

}  // namespace

SoundClip Synthesise(const std::vector<Note>& notes, std::int32_t sampleRate) {
  double length = 0.0;
  for (const Note& note : notes) length = std::max(length, note.start + note.duration);
  std::vector<double> mix(static_cast<std::size_t>(std::lround(length * sampleRate)), 0.0);
  for (const Note& note : notes) AddNote(mix, note, sampleRate);
  // Starting the peak at 1 leaves a mix within ±1 unscaled; a peak of 1.6 scales every sample by
  // 1/1.6.
  double peak = 1.0;
  for (const double sample : mix) peak = std::max(peak, std::fabs(sample));
  SoundClip clip;
  clip.sampleRate = sampleRate;
  clip.samples.reserve(mix.size());
  for (const double sample : mix) {
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(sample / peak * 32767.0)));
  }
  return clip;
}

std::vector<std::uint8_t> EncodeWav(const SoundClip& clip) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * kBytesPerSample);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // 36 is the 44-byte header less the 8 bytes of the RIFF tag and this size field.
  AppendLittle(out, 36 + dataBytes, 4);  // the rest of the file
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  AppendLittle(out, 16, 4);  // a plain PCM format
  AppendLittle(out, 1, 2);   // PCM
  AppendLittle(out, kChannels, 2);
  AppendLittle(out, rate, 4);
  AppendLittle(out, rate * kChannels * kBytesPerSample, 4);  // bytes a second
  AppendLittle(out, kChannels * kBytesPerSample, 2);         // bytes a frame
  AppendLittle(out, 8 * kBytesPerSample, 2);                 // bits a sample
  PutTag(out, "data");
  AppendLittle(out, dataBytes, 4);
  for (const std::int16_t sample : clip.samples) {
    // The cast keeps the two's-complement bits, which is how PCM stores negative samples.
    AppendLittle(out, static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}
