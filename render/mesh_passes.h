// Which meshes each drawing pass draws, and the flat colour that names a mesh in the pick pass.
// The normal pass draws the visible meshes; the pick pass draws exactly the hidden ones (pick
// regions, the bounding box, equipment not worn), each in its own colour.
#pragma once

#include <array>
#include <cstdint>

struct MESH;

// False for a mesh of the other pass, and for one whose visibility curve is exactly 0 at frame.
bool DrawnInPass(const MESH& mesh, bool pick, std::int32_t frame);

// Mesh m (counted from 0 in model order) as a base-64 number m + 1, one digit in the top six bits
// of each channel, red lowest: the cleared background (0, 0, 0) is no mesh, and the two low bits
// of every channel stay free for the rounding of multisampled edges.
std::array<std::uint8_t, 3> PickColour(std::int32_t meshIndex);
