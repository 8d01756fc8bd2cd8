// Drawing one frame of the character window and handing it to the layered window.
#pragma once

struct InputEvent;
struct RenderState;
struct RenderSurface;
struct ViewerSettings;

// Clears the image to full transparency and presents it; the character's meshes are drawn
// here once the scene's geometry is read.
void DrawFrame(RenderSurface& surface, RenderState& render, InputEvent& input,
               const ViewerSettings& settings);
