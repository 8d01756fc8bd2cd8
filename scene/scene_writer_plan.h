// What the reader will work out for itself from the written file, worked out by the scene writer
// beforehand so that it can allow for it: the translation the reader takes off each mesh's
// positions, and whether the last camera is the one the reader adds. Shared only by the scene
// writer's files.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

class CharacterModel;
struct SceneDescription;

namespace scene_writer {

using Point = std::array<double, 3>;

// The reader narrows bounding-box positions and light intensities to floats, which is undefined
// beyond the float range.
inline bool WithinFloatRange(double value) {
  return std::fabs(value) <= std::numeric_limits<float>::max();
}

// The value to write so that the reader, taking `offset` off it, gets `rest` exactly: the sum,
// when the difference gives `rest` back. Beside a larger offset the low bits of `rest` find no
// room in the sum (1e-10 beside 1e6), and then no value does; the sum's neighbours never do
// better. A position read from a file is always a difference, so it always can be stored.
inline std::optional<double> ValueBeforeOffset(double rest, double offset) {
  const double value = rest + offset;
  if (!std::isfinite(value) || value - offset != rest) return std::nullopt;
  return value;
}

// What the writer needs to know of the reader's later work.
struct Plan {
  std::vector<Point> meshOffsets;  // the translation at frame 1 taken off each mesh's positions
  bool omitLastCamera = false;     // it is the camera the reader adds by itself
};

Plan MakePlan(const CharacterModel& model, const SceneDescription& scene);

}  // namespace scene_writer
