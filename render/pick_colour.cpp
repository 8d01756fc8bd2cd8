/*
 * Encodes a mesh index as index + 1 in three base-64 digits, red lowest, each times 4 in its
 * channel; decoding divides each channel by 4, which drops the two low bits.
 */
#include "render/pick_colour.h"

#include "scene/character_model.h"

namespace {

constexpr std::int32_t kDigits = 64;
constexpr std::int32_t kFreeLowBits = 4;  // a digit d is drawn as the channel value 4·d

std::uint8_t Channel(std::int32_t digit) { return static_cast<std::uint8_t>(digit * kFreeLowBits); }
std::int32_t Digit(std::uint8_t channel) { return channel / kFreeLowBits; }

}  // namespace

std::optional<PickColour> PickColourOf(std::int32_t meshIndex) {
  if (meshIndex < 0 || meshIndex > kMaxPickMeshIndex) return std::nullopt;
  const std::int32_t code = meshIndex + 1;
  // Example: mesh 4100 gives code 4101 = 1·4096 + 0·64 + 5, so red 20, green 0, blue 4.
  return PickColour{Channel(code % kDigits), Channel(code / kDigits % kDigits),
                    Channel(code / (kDigits * kDigits))};
}

std::int32_t DecodePickColour(PickColour pixel) {
  return (Digit(pixel.blue) * kDigits + Digit(pixel.green)) * kDigits + Digit(pixel.red) - 1;
}

std::int32_t PickedMesh(PickColour pixel, const CharacterModel& model) {
  const std::int32_t index = DecodePickColour(pixel);
  const MESH* mesh = model.MeshAt(index);
  if (mesh == nullptr || mesh->isBoundingBox) return -1;
  return index;
}
