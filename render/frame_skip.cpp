#include "render/frame_skip.h"

#include "render/drawn_points.h"

bool RepeatsWeighedStep(const FrameSkip& skip) {
  return skip.anyWeighed && !skip.step.look.headTracked && skip.step == skip.weighed;
}

bool DiffersFromDrawn(FrameSkip& skip, const RenderState& render, const FrameTarget& target) {
  skip.weighed = skip.step;
  skip.anyWeighed = true;
  const FrameLook& look = skip.step.look;
  if (!skip.anyDrawn || look.headTracked || !(look == skip.drawn.look)) return true;
  if (look.drawJoints && skip.step.frame != skip.drawn.frame) return true;
  return DrawnPointsMoved(render, target, skip.step.frame, skip.drawnPoints);
}

void RememberDrawn(FrameSkip& skip, const RenderState& render, const FrameTarget& target) {
  skip.drawn = skip.step;
  ProjectDrawnPoints(render, target, skip.step.frame, skip.drawnPoints);
  skip.anyDrawn = true;
}
