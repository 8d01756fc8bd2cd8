/*
 * Runs the loader's own checks and requires a PCM format before changing any byte, then applies
 * the XOR to the "data" chunk's body alone, in place. Because UnscrambleSound is its own inverse,
 * a second call on the same file restores it.
 */
#include "sound/wave_file_scrambling.h"

#include "sound/riff_wave.h"
#include "sound/sound_scrambling.h"
#include "sound/sound_source.h"
#include "sound/wave_format.h"

bool ScrambleWaveFile(std::span<std::uint8_t> file, std::string& error) {
  if (!IsRiffWave(file)) {
    error = "not a RIFF WAVE file (MP3 data cannot be scrambled: the program unscrambles a "
            "sound after decoding it)";
    return false;
  }
  const SoundSourceResult source = ReadSoundSource(file);
  if (!source.source) {
    error = source.error;
    return false;
  }
  // A WAVE holding ADPCM or MPEG data passes ReadSoundSource but stops here.
  if (ReadWaveFormat(source.source->format).formatTag != kWaveFormatPcm) {
    error = "not PCM: the program unscrambles a sound after decoding it";
    return false;
  }
  // The data span borrows from `file`, so the pointer difference is its offset, and the writable
  // subspan is taken from `file` at that offset.
  const std::size_t offset = static_cast<std::size_t>(source.source->data.data() - file.data());
  UnscrambleSound(file.subspan(offset, source.source->data.size()));
  return true;
}
