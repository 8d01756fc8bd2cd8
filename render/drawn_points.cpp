#include "render/drawn_points.h"

#include <algorithm>
#include <cmath>

#include "render/frame_signature.h"
#include "render/mesh_passes.h"
#include "render/render_state.h"

namespace {

// The rasteriser rounds to whole pixels: a point that moved less than half of one lands on the
// same pixel centre or its neighbour, which is the antialiasing's business, not the eye's.
constexpr float kHalfPixel = 0.5f;

// Points at or behind the eye have no window position; dividing by a tiny w instead keeps them
// finite and makes any real movement of theirs count, which errs towards drawing.
constexpr double kNearestW = 1e-6;

struct WindowPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct WindowProjection {
  Matrix4 clipFromModel;
  double halfWidth = 0.0;
  double halfHeight = 0.0;

  WindowPoint operator()(const float* position) const {
    const Matrix4& m = clipFromModel;
    const double x = position[0];
    const double y = position[1];
    const double z = position[2];
    const double clipX = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3);
    const double clipY = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3);
    const double clipW = std::max(m(3, 0) * x + m(3, 1) * y + m(3, 2) * z + m(3, 3), kNearestW);
    return {static_cast<float>((clipX / clipW + 1.0) * halfWidth),
            static_cast<float>((clipY / clipW + 1.0) * halfHeight)};
  }
};

WindowProjection ProjectionOf(const RenderState& render, const FrameTarget& target) {
  WindowProjection projection;
  projection.clipFromModel = target.view.projection;
  PostMultiply(projection.clipFromModel, target.view.view);
  PostMultiply(projection.clipFromModel,
               CharacterTurn(render.model.centre, render.objectPitch, render.objectYaw));
  projection.halfWidth = 0.5 * target.width;
  projection.halfHeight = 0.5 * target.height;
  return projection;
}

bool DrawsMesh(const RenderState& render, const MESH& mesh, std::int32_t frame) {
  const SceneOptions& options = render.options;
  return options.drawWireframe || (options.drawMeshes && DrawnInPass(mesh, false, frame));
}

// Calls visit(point) for each drawn point in order, until it returns false; false then.
template <typename Visit>
bool VisitDrawnPoints(const RenderState& render, const FrameTarget& target, std::int32_t frame,
                      Visit visit) {
  const WindowProjection project = ProjectionOf(render, target);
  const std::size_t count = std::min(render.model.meshes.size(), render.meshGeometry.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (!DrawsMesh(render, *render.model.meshes[index], frame)) continue;
    const MeshGeometry& geometry = render.meshGeometry[index];
    for (const std::vector<float>* positions : {&geometry.positions, &geometry.outline}) {
      for (std::size_t i = 0; i + 2 < positions->size(); i += 3) {
        if (!visit(project(positions->data() + i))) return false;
      }
    }
  }
  return true;
}

}  // namespace

void ProjectDrawnPoints(const RenderState& render, const FrameTarget& target, std::int32_t frame,
                        std::vector<float>& points) {
  points.clear();
  VisitDrawnPoints(render, target, frame, [&points](WindowPoint point) {
    points.push_back(point.x);
    points.push_back(point.y);
    return true;
  });
}

bool DrawnPointsMoved(const RenderState& render, const FrameTarget& target, std::int32_t frame,
                      std::span<const float> drawn) {
  std::size_t next = 0;
  // Written so that a NaN, which compares false, counts as moved.
  const auto near = [](float now, float before) { return std::abs(now - before) < kHalfPixel; };
  const bool allNear =
      VisitDrawnPoints(render, target, frame, [&drawn, &next, &near](WindowPoint point) {
        if (next + 2 > drawn.size()) return false;
        const bool still = near(point.x, drawn[next]) && near(point.y, drawn[next + 1]);
        next += 2;
        return still;
      });
  return !allNear || next != drawn.size();
}
