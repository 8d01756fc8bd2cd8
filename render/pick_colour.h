// Picking by colour: the pick pass draws each pick mesh in a flat colour that encodes its index,
// and the pixel under the mouse, read back, is decoded into the mesh hit. Each channel carries a
// 6-bit digit in its top six bits; the two low bits stay free, so multisampling or dithering
// that nudges a colour does not change the mesh it names. Black, the cleared background, is none.
#pragma once

#include <cstdint>
#include <optional>

class CharacterModel;

struct PickColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const PickColour&) const = default;
};

// Three 6-bit digits hold 64³ codes, one of them the background.
inline constexpr std::int32_t kMaxPickMeshIndex = 64 * 64 * 64 - 2;

// The colour of mesh meshIndex (counted from 0 in model order); none for an index beyond the
// scheme, a mesh the pick pass must then leave out.
std::optional<PickColour> PickColourOf(std::int32_t meshIndex);

// The mesh index a read-back pixel names; -1 for the background.
std::int32_t DecodePickColour(PickColour pixel);

// The mesh hit by a read-back pixel, or -1: the background, an index the model does not have,
// or the bounding box (drawn in the pick pass to hide what lies behind it, never a hit itself).
std::int32_t PickedMesh(PickColour pixel, const CharacterModel& model);
