// Skin-cluster lines: the mesh they weight, the joints their weights go to, and the weights.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

namespace {

// Plural(1, "joint") gives "1 joint"; Plural(0, "joint") gives "0 joints".
std::string Plural(std::int64_t count, const char* noun) {
  return Number(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

void CheckSkinTarget(CheckState& state, const std::string& name) {
  // Set even for an unknown name, so that CheckSkinWeights does not also report a missing target
  // line.
  state.skinTargetNamed = true;
  const auto found = state.firstMesh.find(name);
  // An unknown name sets skinTarget to -1, which makes CheckSkinWeights skip every weights line
  // until another target line names a known mesh.
  state.skinTarget = found == state.firstMesh.end() ? -1 : found->second;
  if (state.skinTarget < 0) {
    Report(state, state.lineNumber, "skin-target",
           "target " + Quoted(name) + " names no earlier mesh: the cluster's weights are dropped");
  }
}

void CheckSkinJoints(CheckState& state) {
  // A claim of 5 with 3 words left reads 3 names, and a negative claim reads none.
  const std::int32_t claimed = IntValue(ReadNumber(state));
  // As the reader: the list is held to the words left, the line end counting as one of them.
  const std::int32_t count = std::max(0, std::min(claimed, CountWords(state.cursor)));
  std::int32_t named = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = ReadToken(state, kCameraNameLimit, "a joint name");
    // An empty token is read but not counted as a joint.
    if (name.empty()) continue;
    ++named;
    if (!state.firstJoint.contains(name)) {
      Report(state, state.lineNumber, "skin-joint",
             Quoted(name) + " names no earlier joint: its weights go to the first joint");
    }
  }
  while (!ReadToken(state, kCameraNameLimit, "a joint name").empty()) ++named;
  // skinJointCount is the clamped count, not the claim and not the names found. It caps how many
  // weights CheckSkinWeights sums.
  state.skinJointCount = static_cast<std::size_t>(count);
  // A claim of 3 naming "a b" gives named 2, "missing ones". A claim of 1 naming "a b" reads "a"
  // in the loop, and the while loop counts "b", so named is 2, "past the count".
  if (claimed != named) {
    Report(state, state.lineNumber, "skin-joint",
           "the line claims " + Plural(claimed, "joint") + " but names " + Number(named) +
               (claimed > named ? ": the missing ones are read as the first joint"
                                : ": the names past the count are ignored"));
  }
}

void CheckSkinWeights(CheckState& state) {
  if (!state.skinTargetNamed) {
    state.skinTargetNamed = true;  // once per section is enough
    Report(state, state.lineNumber, "skin-target",
           "the skin cluster has no target line: its weights go to the mesh of the previous "
           "cluster, or to the first mesh");
  }
  // A target of -1 or one past the meshes read so far ends the check here, with no index or weight
  // findings.
  if (state.skinTarget < 0 || static_cast<std::size_t>(state.skinTarget) >= state.meshes.size()) {
    return;
  }
  const MeshCounts& mesh = state.meshes[static_cast<std::size_t>(state.skinTarget)];
  const std::int32_t index = IntValue(ReadNumber(state));
  // Positions count from 0, so an index equal to mesh.positions is already outside; 4 positions
  // allow 0 to 3.
  if (index < 0 || index >= mesh.positions) {
    Report(state, state.lineNumber, "skin-index",
           "position " + Number(index) + " is not among the " + Plural(mesh.positions, "position") +
               " of mesh " + Quoted(mesh.name) + " (they count from 0): the line is dropped");
    return;
  }
  const std::size_t weights =
      state.wordCount > 3 ? static_cast<std::size_t>(state.wordCount - 3) : 0;
  // For example, 5 weights for 3 joints report the extra weights, and only the first 3 are summed.
  const std::size_t applied = std::min(weights, state.skinJointCount);
  if (weights > state.skinJointCount) {
    Report(state, state.lineNumber, "skin-weights",
           Plural(static_cast<std::int64_t>(weights), "weight") + " for " +
               Plural(static_cast<std::int64_t>(state.skinJointCount), "joint") +
               ": the reader drops the extra weights");
  }
  double sum = 0.0;
  for (std::size_t j = 0; j < applied; ++j) sum += NumberValue(ReadNumber(state));
  constexpr double kTolerance = 1e-3;
  // Written as a negated <= so that a NaN sum is reported too. An empty weight list (applied 0) is
  // not checked.
  if (applied > 0 && !(std::fabs(sum - 1.0) <= kTolerance)) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.6g", sum);
    Report(state, state.lineNumber, "skin-sum",
           "the weights of position " + Number(index) + " add up to " + shown + ", not 1");
  }
}
