// Turning a joint with the mouse while the animation is held: which axes a joint lets the user
// turn, and the turn for one mouse motion. Works on the joint record in place.
#pragma once

#include <array>

struct JOINT;

// An axis (X, Y, Z) is free when its maximum in rotationLimits differs from its minimum.
std::array<bool, 3> FreeDragAxes(const JOINT& joint);

// The first free axis (in the order X, Y, Z) turns by dx degrees, the second by dy, a third not at
// all; each is then held within that axis's limits. Only visible while paused, since playing
// overwrites currentRotation from the curves. Limits whose minimum exceeds the maximum (a file
// can say so) hold the angle at the minimum.
void DragRotate(JOINT& joint, const std::array<bool, 3>& dragAxes, int dx, int dy);
