// Feeds arbitrary bytes to the sound front end (RIFF WAVE chunks, ID3v2 tags, MPEG frame
// headers) and checks what any source it returns promises: data inside the input, a format
// block of at least 18 bytes holding its extra bytes, and a format that passes the checks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/sound_source.h"
#include "sound/wave_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::span<const std::uint8_t> input(bytes, size);
  const SoundSourceResult result = ReadSoundSource(input);
  if (!result.source) {
    if (result.error.empty()) __builtin_trap();
    return 0;
  }
  const SoundSource& source = *result.source;
  if (source.data.empty() || source.data.data() < bytes ||
      source.data.data() + source.data.size() > bytes + size ||
      source.format.size() < kWaveFormatBytes) {
    __builtin_trap();
  }
  const WaveFormat format = ReadWaveFormat(source.format);
  if (!WaveFormatProblem(format, source.format.size()).empty()) __builtin_trap();
  return 0;
}
