/*
 * Builds the list of morph weight tracks behind each facial expression in the rig. MapExpressions
 * first gathers every track name the rig made a blend target into one set. It then binds tracks
 * either from the file's own expression bindings or, when the file has none, by matching each
 * morph target's name to an expression. Only tracks in that set are ever bound, and Bind keeps one
 * entry per track in each expression.
 */
#include "tools/nimbet_import/expression_tracks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rig_names.h"

namespace {

// Adds a track to an expression once; a binding the file repeats keeps its first weight.
void Bind(Rig& rig, Expression expression, const std::string& track, double weight) {
  // The rig's expressions are indexed by the enum's value; BindFromFile checks that value with
  // ValidExpression before calling this.
  std::vector<MorphTrack>& tracks = rig.expressions[static_cast<std::size_t>(expression)];
  const bool bound = std::any_of(tracks.begin(), tracks.end(), [&](const MorphTrack& existing) {
    return existing.track == track;
  });
  // A NaN or infinite weight binds at full weight 1.0; any other weight is clamped into 0..1, so
  // 1.4 becomes 1.0 and -0.2 becomes 0.0.
  if (!bound) tracks.push_back({track, std::isfinite(weight) ? std::clamp(weight, 0.0, 1.0) : 1.0});
}

bool ValidExpression(Expression expression) {
  // The signed cast rejects negative values an expression read from the file may hold; Count is
  // the exclusive upper bound.
  return static_cast<std::int32_t>(expression) >= 0 && expression < Expression::Count;
}

void BindFromFile(const SourceModel& source, const std::set<std::string>& tracks, Rig& rig) {
  for (const SourceExpression& expression : source.humanoid.expressions) {
    if (!ValidExpression(expression.expression)) continue;
    for (const MorphBinding& binding : expression.morphs) {
      const std::string track = MorphTrackName(binding.mesh, binding.morph);
      // A binding whose target did not become a blend target is skipped.
      if (tracks.count(track) != 0) Bind(rig, expression.expression, track, binding.weight);
    }
  }
}

void BindByName(const SourceModel& source, const std::set<std::string>& tracks, Rig& rig) {
  for (std::size_t mesh = 0; mesh < source.meshes.size(); ++mesh) {
    const std::vector<SourceMorphTarget>& morphs = source.meshes[mesh].morphs;
    for (std::size_t morph = 0; morph < morphs.size(); ++morph) {
      const std::string track =
          MorphTrackName(static_cast<std::int32_t>(mesh), static_cast<std::int32_t>(morph));
      // A target whose name matches no expression gives nothing.
      const std::optional<Expression> expression = ExpressionOfMorphName(morphs[morph].name);
      if (expression && tracks.count(track) != 0) Bind(rig, *expression, track, 1.0);
    }
  }
}

}  // namespace

void MapExpressions(const SourceModel& source, Rig& rig) {
  std::set<std::string> tracks;
  for (const std::vector<std::string>& meshTracks : rig.morphTracks) {
    tracks.insert(meshTracks.begin(), meshTracks.end());
  }
  // Once the file has any expressions, names are not consulted, even if none of its bindings turn
  // out usable.
  if (!source.humanoid.expressions.empty()) {
    BindFromFile(source, tracks, rig);
  } else {
    BindByName(source, tracks, rig);
  }
}
