// Posing the character for a frame: its joints at the frame (or as the user holds them while
// paused), the meshes deformed by them, and the drawn vertices refreshed from the result. Done
// once per step before anything decides whether the step is drawn, which compares where the
// posed vertices fall (render/frame_skip.h).
#pragma once

#include <cstdint>

struct RenderState;

void PoseAndDeform(RenderState& render, std::int32_t frame);
