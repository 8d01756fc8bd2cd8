/*
 * Keeps each named track's rest value and its keys in a map ordered by frame, so curves come out
 * sorted and a repeated frame overwrites. RestAtActionEnds only fills frames still without a key,
 * so it needs to run after all keying.
 */
#include "tools/make_character/keyed_tracks.h"

void KeyedTracks::SetRest(const std::string& track, double value) { tracks_[track].rest = value; }

void KeyedTracks::Key(const std::string& track, std::int32_t frame, double value) {
  tracks_[track].keys[frame] = value;
}

void KeyedTracks::RestAtActionEnds(std::span<const FrameRange> actions) {
  for (auto& [name, track] : tracks_) {
    // A track without keys gets no rest keys here; Curve turns it into its one-key rest curve.
    if (track.keys.empty()) continue;
    for (const FrameRange& action : actions) {
      // try_emplace leaves a key already set at that frame alone.
      track.keys.try_emplace(action.first, track.rest);
      track.keys.try_emplace(action.last, track.rest);
    }
  }
}

bool KeyedTracks::HasKeys(const std::string& track) const {
  const auto found = tracks_.find(track);
  return found != tracks_.end() && !found->second.keys.empty();
}

std::unique_ptr<ANIM> KeyedTracks::Curve(const std::string& track) const {
  const auto found = tracks_.find(track);
  if (found == tracks_.end() || found->second.keys.empty()) {
    // An unknown track gives a flat curve at 0.
    return OneKeyCurve(found == tracks_.end() ? 0.0 : found->second.rest);
  }
  const std::map<std::int32_t, double>& keys = found->second.keys;
  auto curve = std::make_unique<ANIM>(static_cast<int>(keys.size()));
  std::size_t i = 0;
  for (const auto& [frame, value] : keys) {
    curve->keyTimes[i] = frame;
    curve->keyValues[i] = value;
    ++i;
  }
  return curve;
}
