/*
 * Applies mouse drags to a joint's currentRotation, limited to the axes FreeDragAxes reports as
 * free.
 */
#include "anim/user_posing.h"

#include "scene/scene_records.h"

std::array<bool, 3> FreeDragAxes(const JOINT& joint) {
  const std::array<double, 6>& limits = joint.rotationLimits;
  return {limits[0] != limits[1], limits[2] != limits[3], limits[4] != limits[5]};
}

void DragRotate(JOINT& joint, const std::array<bool, 3>& dragAxes, int dx, int dy) {
  const int deltas[2] = {dx, dy};
  int used = 0;
  // Stops after two free axes have taken dx and dy.
  for (int axis = 0; axis < 3 && used < 2; ++axis) {
    if (!dragAxes[axis]) continue;
    double angle = joint.currentRotation[axis] + deltas[used++];
    const double minimum = joint.rotationLimits[2 * axis];
    const double maximum = joint.rotationLimits[2 * axis + 1];
    // Not std::clamp: it requires minimum ≤ maximum, which a file need not honour.
    if (angle > maximum) angle = maximum;
    if (angle < minimum) angle = minimum;
    joint.currentRotation[axis] = angle;
  }
}
