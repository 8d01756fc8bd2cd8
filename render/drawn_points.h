// Where the normal pass puts the points it draws: each drawn vertex (the outline's too) projected
// to window pixels through the frame's projection, view and the character's turn, as x, y pairs
// in a vector the caller keeps, so that two frames can be compared point by point. Read from the
// geometry as the last deformation left it.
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

// True when some point lies half a pixel or more from where it was drawn (in x or y), when a
// point is not a number, or when the two differ in count.
bool MovedHalfAPixel(std::span<const float> points, std::span<const float> drawn);
