// Which steps of the main loop draw a frame. Drawing, reading back and presenting a frame is most
// of what the mascot costs, while an idling character (breathing, swaying) moves most of its
// points by less than a pixel from one step to the next. A step draws when its picture would
// differ from the frame drawn last: a different look (render/frame_signature.h) or a drawn point
// half a pixel or more away from where that frame drew it. Comparing with the frame drawn, not
// with the last step, lets slow motion add up to a draw. Owned by the render surface: a new
// window starts with nothing drawn.
#pragma once

#include <vector>

#include "render/frame_signature.h"

struct RenderState;

struct FrameSkip {
  FrameSignature step;             // this step's, filled in place
  FrameSignature weighed;          // the last step weighed by DiffersFromDrawn
  FrameSignature drawn;            // of the frame drawn last
  std::vector<float> drawnPoints;  // its drawn points in window pixels (render/drawn_points.h)
  bool anyWeighed = false;
  bool anyDrawn = false;
};

// The step's frame and look equal the last weighed step's: it would come to the same decision,
// so it need not be posed and weighed again. Never for a head-tracked step.
bool RepeatsWeighedStep(const FrameSkip& skip);

// Whether the step, posed, shows a picture other than the one drawn last; remembers it as
// weighed. A head-tracked step always does, and so does every new frame while the joints are
// drawn, which no drawn point stands for. The points are compared only for an equal look.
bool DiffersFromDrawn(FrameSkip& skip, const RenderState& render, const FrameTarget& target);

// The step was drawn and shown: later steps are compared with it and its points.
void RememberDrawn(FrameSkip& skip, const RenderState& render, const FrameTarget& target);
