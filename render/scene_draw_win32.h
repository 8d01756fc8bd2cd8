// Drawing the character's scene into the current GL context: the lights, the posed meshes with
// their outlines, materials and textures, or the pick pass that paints each hidden mesh in its
// pick colour. Everything it decides comes from the portable render code; this file only makes
// the GL calls.
#pragma once

#include <cstdint>

#include "maths/matrix.h"

class FrameDrawPeers;
struct InputEvent;
struct RenderState;
struct RenderSurface;

// One pass over the scene, with the meshes as the last pose left them (render/scene_pose.h).
// `view` is the model view the pass starts from (ignored when not evaluate, which starts from
// identity). evaluate marks the frame's first pass, which also draws the joint diagnostics when
// they are on. Returns the picked mesh when pick and the input holds a mouse message, otherwise
// −1.
std::int32_t DrawScene(RenderState& render, const RenderSurface& surface, const Matrix4& view,
                       bool pick, bool evaluate, const InputEvent& input, FrameDrawPeers& peers);
