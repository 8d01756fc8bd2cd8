// Drawing one frame of the character window and handing it to the layered window.
#pragma once

struct InputEvent;
struct RenderState;
struct RenderSurface;
struct ViewerSettings;

// Clears the image to full transparency and presents it; the posed, lit meshes are drawn
// here as the frame drawing grows.
void DrawFrame(RenderSurface& surface, RenderState& render, InputEvent& input,
               const ViewerSettings& settings);
