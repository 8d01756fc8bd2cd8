// Which meshes each drawing pass draws (the pick pass colours them with render/pick_colour.h).
// The normal pass draws the visible meshes; the pick pass draws exactly the hidden ones (pick
// regions, the bounding box, equipment not worn), each in its own colour.
#pragma once

#include <cstdint>

struct MESH;

// False for a mesh of the other pass, and for one whose visibility curve is exactly 0 at frame.
bool DrawnInPass(const MESH& mesh, bool pick, std::int32_t frame);
