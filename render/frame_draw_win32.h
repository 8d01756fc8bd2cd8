// Drawing one frame of the character window and handing it to the layered window: the clock,
// the action sound, the view, the posed and lit character (or the pick pass and then the
// character), the overlays, and the readback.
#pragma once

class FrameDrawPeers;
struct InputEvent;
struct RenderState;
struct RenderSurface;
struct ViewerSettings;

// Advances the clock while playing and starts a pending action sound; then poses the character
// and, when the picture would differ from the one shown (render/frame_skip.h), an update is
// forced or a pick is asked for, draws it and presents it. Called by the main loop and at once
// after input that must show.
void DrawFrame(RenderSurface& surface, RenderState& render, InputEvent& input,
               const ViewerSettings& settings, FrameDrawPeers& peers);
