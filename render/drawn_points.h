// Where the normal pass puts the points it draws: each drawn vertex (the outline's too) projected
// to window pixels through the frame's projection, view and the character's turn, as x, y pairs,
// so that a frame can be compared point by point with the one drawn last. Read from the geometry
// as the last deformation left it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct FrameTarget;
struct RenderState;

// The meshes the normal pass draws at `frame`: every mesh while the wireframe is on, otherwise the
// visible ones while meshes are drawn. Refills `points` in place.
void ProjectDrawnPoints(const RenderState& render, const FrameTarget& target, std::int32_t frame,
                        std::vector<float>& points);

// True when some point the pass would draw now lies half a pixel or more (in x or y) from where
// `drawn` (as ProjectDrawnPoints filled it) has it, when a point is not a number, or when the
// counts differ. Projects point by point and stops at the first that moved, keeping nothing.
bool DrawnPointsMoved(const RenderState& render, const FrameTarget& target, std::int32_t frame,
                      std::span<const float> drawn);
