// Reading the pick pass back: the pixel under the mouse, decoded into the mesh it names.
#pragma once

#include <cstdint>

class CharacterModel;
struct InputEvent;
struct RenderSurface;

// The pick image must be in the current context's back buffer. The mesh index under the input's
// client position, or -1 for the background, the bounding box or a position off the image.
std::int32_t ReadPickPixel(const RenderSurface& surface, const InputEvent& input,
                           const CharacterModel& model);
