// The diagnostic drawings over the character: the joints' axes and names, the marker of a joint
// selected for posing, and the head tracker's view of its infrared dots. Immediate-mode GL into
// the current context; they are small and drawn only while their mode is on.
#pragma once

#include <array>
#include <memory>
#include <span>

struct InfraredDot;
struct JOINT;

// Each joint's axes (X red, Y green, Z blue, two units each way), its origin as a white point,
// and a grey line to its parent with the joint's name beside it. In model coordinates.
void DrawJointDiagnostics(std::span<const std::unique_ptr<JOINT>> joints);

// A small red square near the top-left corner; replaces both matrices.
void DrawDragMarker(int width, int height);

// The remote camera's view: a black panel with a green square for each dot it finds. Leaves the
// matrices and the colour and depth state as it found them.
void DrawInfraredView(int width, int height, const std::array<InfraredDot, 4>& dots);
