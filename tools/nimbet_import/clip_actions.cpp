#include "tools/nimbet_import/clip_actions.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "scene/scene_lexer.h"
#include "tools/nimbet_import/finite_values.h"
#include "tools/nimbet_import/rig_joints.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"
#include "tools/nimbet_import/storable_names.h"

namespace {

// Ids 98 and 99 are the new-mail notice and the greeting, 100 on the reactions.
constexpr std::int32_t kLastClipId = 97;
// The program keeps a baked value per frame of the whole scene for every animated channel, so
// every frame a clip adds costs memory for as long as the character runs: a clip is cut at
// half a minute and all clips together at five minutes.
constexpr double kMaxClipSeconds = 30.0;
constexpr std::int32_t kMaxClipFramesInAll = 5 * 60 * kFramesPerSecond;

template <typename Value>
using Keys = std::vector<Key<Value>>;

bool Usable(const Vec3& value) { return IsFinite(value); }
bool Usable(const Quaternion& q) {
  const double lengthSquared = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  return std::isfinite(lengthSquared) && lengthSquared > 0.0;
}

// What is sampled: rotations of unit length, so that they blend by their angle.
Vec3 Sampled(const Vec3& value) { return value; }
Quaternion Sampled(const Quaternion& q) { return Normalised(q); }

// The keys that can be sampled, in time order; a file may give them in any order, repeat them, or
// hold numbers that are not numbers.
template <typename Value>
Keys<Value> SampleableKeys(const Keys<Value>& keys) {
  Keys<Value> usable;
  for (const Key<Value>& key : keys) {
    if (std::isfinite(key.seconds) && Usable(key.value))
      usable.push_back({key.seconds, Sampled(key.value)});
  }
  std::stable_sort(usable.begin(), usable.end(),
                   [](const Key<Value>& a, const Key<Value>& b) { return a.seconds < b.seconds; });
  return usable;
}

// The value at `seconds` between the keys around it, held at the ends. Keys at one time make a
// step: the last of them counts from that time on.
template <typename Value, typename Blend>
Value Sample(const Keys<Value>& keys, double seconds, Blend blend) {
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), seconds,
                       [](double time, const Key<Value>& key) { return time < key.seconds; });
  if (after == keys.begin()) return after->value;
  if (after == keys.end()) return keys.back().value;
  const Key<Value>& before = *(after - 1);
  return blend(before.value, after->value,
               (seconds - before.seconds) / (after->seconds - before.seconds));
}

Vec3 SampleVector(const Keys<Vec3>& keys, double seconds) {
  return Sample(keys, seconds,
                [](const Vec3& a, const Vec3& b, double t) { return Lerp(a, b, t); });
}

Quaternion SampleRotation(const Keys<Quaternion>& keys, double seconds) {
  return Sample(keys, seconds, Slerp);
}

// A joint the clip moves, with the keys of whichever parts of its placement it moves.
struct MovedJoint {
  std::int32_t joint = -1;
  Keys<Vec3> translations;
  Keys<Quaternion> rotations;
  Keys<Vec3> scales;
};

// A morph target the clip weights, as the track of its weight.
struct WeightedTarget {
  std::string track;
  Keys<double> weights;
};

struct ClipMotion {
  std::vector<MovedJoint> joints;
  std::vector<WeightedTarget> targets;
  double seconds = 0.0;

  bool Empty() const { return joints.empty() && targets.empty(); }
};

// A file may give one node several channels: each part of the placement comes from the first
// channel that keys it.
std::vector<MovedJoint> MovedJoints(const SourceClip& clip, const Rig& rig) {
  std::vector<MovedJoint> byJoint(rig.joints.size());
  for (const NodeChannel& channel : clip.nodes) {
    if (channel.node < 0 || static_cast<std::size_t>(channel.node) >= rig.jointOfNode.size())
      continue;
    const std::int32_t joint = rig.jointOfNode[static_cast<std::size_t>(channel.node)];
    if (joint < 0) continue;
    MovedJoint& moved = byJoint[static_cast<std::size_t>(joint)];
    moved.joint = joint;
    if (moved.translations.empty()) moved.translations = SampleableKeys(channel.translations);
    if (moved.rotations.empty()) moved.rotations = SampleableKeys(channel.rotations);
    if (moved.scales.empty()) moved.scales = SampleableKeys(channel.scales);
  }
  // Parents first, as the rig lists the joints.
  std::erase_if(byJoint, [](const MovedJoint& moved) {
    return moved.translations.empty() && moved.rotations.empty() && moved.scales.empty();
  });
  return byJoint;
}

Keys<double> SampleableWeights(const MorphChannel& channel, std::size_t morph) {
  Keys<double> weights;
  for (const Key<std::vector<double>>& key : channel.weights) {
    if (morph < key.value.size() && std::isfinite(key.value[morph]) && std::isfinite(key.seconds)) {
      weights.push_back({key.seconds, std::clamp(key.value[morph], 0.0, 1.0)});
    }
  }
  std::stable_sort(weights.begin(), weights.end(), [](const Key<double>& a, const Key<double>& b) {
    return a.seconds < b.seconds;
  });
  return weights;
}

// The targets of the clip's meshes that became blend targets; a mesh's first channel counts.
std::vector<WeightedTarget> WeightedTargets(const SourceClip& clip, const SourceModel& source,
                                            const std::set<std::string>& morphTracks) {
  std::vector<WeightedTarget> targets;
  std::set<std::string> weighted;
  for (const MorphChannel& channel : clip.morphs) {
    if (channel.mesh < 0 || static_cast<std::size_t>(channel.mesh) >= source.meshes.size())
      continue;
    const std::size_t morphCount =
        source.meshes[static_cast<std::size_t>(channel.mesh)].morphs.size();
    for (std::size_t morph = 0; morph < morphCount; ++morph) {
      std::string track = MorphTrackName(channel.mesh, static_cast<std::int32_t>(morph));
      if (morphTracks.count(track) == 0 || weighted.count(track) != 0) continue;
      Keys<double> weights = SampleableWeights(channel, morph);
      if (weights.empty()) continue;
      weighted.insert(track);
      targets.push_back({std::move(track), std::move(weights)});
    }
  }
  return targets;
}

// The clip's length as it says, or up to its last key when it says nothing sensible.
double ClipSeconds(const SourceClip& clip, const ClipMotion& motion) {
  if (std::isfinite(clip.seconds) && clip.seconds > 0.0)
    return std::min(clip.seconds, kMaxClipSeconds);
  double last = 0.0;
  const auto reach = [&](const auto& keys) {
    if (!keys.empty()) last = std::max(last, keys.back().seconds);
  };
  for (const MovedJoint& joint : motion.joints) {
    reach(joint.translations);
    reach(joint.rotations);
    reach(joint.scales);
  }
  for (const WeightedTarget& target : motion.targets) reach(target.weights);
  return std::min(last, kMaxClipSeconds);
}

std::int32_t FrameCount(double seconds) {
  return std::max(2, static_cast<std::int32_t>(std::lround(seconds * kFramesPerSecond)) + 1);
}

Matrix4x4 NodeLocal(const SourceModel& source, std::int32_t node) {
  return node >= 0 ? source.nodes[static_cast<std::size_t>(node)].local : kIdentityMatrix;
}

// The placement of a moved joint at `seconds`, relative to its parent in the file: what the clip
// keys, and the node's own rest placement for what it does not.
Matrix4x4 MovedLocal(const MovedJoint& moved, const Decomposed& rest, double seconds) {
  Decomposed parts = rest;
  if (!moved.translations.empty()) parts.translation = SampleVector(moved.translations, seconds);
  if (!moved.rotations.empty()) parts.rotation = SampleRotation(moved.rotations, seconds);
  if (!moved.scales.empty()) parts.scale = SampleVector(moved.scales, seconds);
  return Compose(parts);
}

// Every joint's world placement in the file at `seconds`: the moved ones as the clip places them,
// the others at their node's rest placement.
std::vector<Matrix4x4> FileWorlds(const SourceModel& source, const Rig& rig,
                                  const ClipMotion& motion, const std::vector<Decomposed>& rests,
                                  double seconds) {
  std::vector<Matrix4x4> locals;
  locals.reserve(rig.joints.size());
  for (const RigJoint& joint : rig.joints) locals.push_back(NodeLocal(source, joint.sourceNode));
  for (std::size_t i = 0; i < motion.joints.size(); ++i) {
    locals[static_cast<std::size_t>(motion.joints[i].joint)] =
        MovedLocal(motion.joints[i], rests[i], seconds);
  }
  std::vector<Matrix4x4> worlds;
  worlds.reserve(rig.joints.size());
  for (std::size_t index = 0; index < rig.joints.size(); ++index) {
    const std::int32_t parent = rig.joints[index].parent;
    worlds.push_back(parent >= 0 && static_cast<std::size_t>(parent) < index
                         ? Multiply(worlds[static_cast<std::size_t>(parent)], locals[index])
                         : locals[index]);
  }
  return worlds;
}

void KeyChannels(KeyedTracks& tracks, const RigJoint& joint, JointChannel first, std::int32_t frame,
                 const Vec3& value) {
  const auto channel = [&](int offset) {
    return static_cast<JointChannel>(static_cast<int>(first) + offset);
  };
  tracks.Key(JointTrackName(joint, channel(0)), frame, value.x);
  tracks.Key(JointTrackName(joint, channel(1)), frame, value.y);
  tracks.Key(JointTrackName(joint, channel(2)), frame, value.z);
}

// Keys every frame of the clip from `range.first` on. The joints' values come into the scene's
// space the way the rig brought the rest pose there (PlaceJoints on the clip's placements), and
// each frame's angles are the equivalent triple nearest the frame before's, so that a joint turning
// on never flips or jumps a whole turn. A value a file's numbers make infinite keeps the last one.
void KeyClip(const SourceModel& source, const Rig& rig, const ClipMotion& motion,
             const FrameRange& range, KeyedTracks& tracks) {
  std::vector<Decomposed> rests;
  std::vector<Vec3> translations, angles, scales;
  for (const MovedJoint& moved : motion.joints) {
    const RigJoint& joint = rig.joints[static_cast<std::size_t>(moved.joint)];
    rests.push_back(Decompose(NodeLocal(source, joint.sourceNode)));
    translations.push_back(joint.restTranslation);
    angles.push_back(joint.restEuler);
    scales.push_back(joint.restScale);
  }
  Rig posed;
  posed.joints = rig.joints;
  posed.turn = rig.turn;
  posed.scale = rig.scale;
  posed.shift = rig.shift;
  for (std::int32_t frame = range.first; frame <= range.last; ++frame) {
    const double seconds = static_cast<double>(frame - range.first) / kFramesPerSecond;
    ImportReport unused;  // the rig has reported its rest pose's approximations already
    PlaceJoints(FileWorlds(source, rig, motion, rests, seconds), posed, unused);
    for (std::size_t i = 0; i < motion.joints.size(); ++i) {
      const MovedJoint& moved = motion.joints[i];
      const RigJoint& now = posed.joints[static_cast<std::size_t>(moved.joint)];
      const RigJoint& joint = rig.joints[static_cast<std::size_t>(moved.joint)];
      if (!moved.translations.empty() && IsFinite(now.restTranslation))
        translations[i] = now.restTranslation;
      if (!moved.rotations.empty() && Usable(now.restRotation)) {
        angles[i] = StorableAngles(NearestEquivalent(EulerDegrees(now.restRotation), angles[i]));
      }
      if (!moved.scales.empty() && IsFinite(now.restScale)) scales[i] = now.restScale;
      if (!moved.translations.empty())
        KeyChannels(tracks, joint, JointChannel::TranslateX, frame, translations[i]);
      if (!moved.rotations.empty())
        KeyChannels(tracks, joint, JointChannel::RotateX, frame, angles[i]);
      if (!moved.scales.empty()) KeyChannels(tracks, joint, JointChannel::ScaleX, frame, scales[i]);
    }
    for (const WeightedTarget& target : motion.targets) {
      tracks.Key(target.track, frame,
                 Sample(target.weights, seconds,
                        [](double a, double b, double t) { return a + (b - a) * t; }));
    }
  }
}

std::set<std::string> AllMorphTracks(const Rig& rig) {
  std::set<std::string> all;
  for (const std::vector<std::string>& meshTracks : rig.morphTracks)
    all.insert(meshTracks.begin(), meshTracks.end());
  return all;
}

// Clip names become action names: storable, and unique among the actions and the joints that
// clicks on the pick regions start by name.
UniqueNames ActionNames(const ActionTable& actions, const Rig& rig) {
  UniqueNames names(kNameLimit);
  for (const ActionRecord& action : actions) {
    if (action.id != -1) names.Reserve(action.name);
  }
  for (const PickRegion& pick : rig.picks) names.Reserve(pick.action);
  return names;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::int32_t AddClipActions(const SourceModel& source, const Rig& rig, MotionTimeline& timeline,
                            ActionTable& actions, std::int32_t firstId, ImportReport& report) {
  const std::set<std::string> morphTracks = AllMorphTracks(rig);
  UniqueNames names = ActionNames(actions, rig);
  std::int32_t id = std::max(firstId, 1);
  std::int32_t framesInAll = 0;
  std::int32_t leftOut = 0;
  for (std::size_t index = 0; index < source.clips.size(); ++index) {
    const SourceClip& clip = source.clips[index];
    const std::string fallback = "clip" + std::to_string(index + 1);
    const std::string shownName = Quoted(clip.name.empty() ? fallback : clip.name);
    ClipMotion motion{MovedJoints(clip, rig), WeightedTargets(clip, source, morphTracks)};
    if (motion.Empty()) {
      report.dropped.push_back("clip " + shownName + ": it moves nothing the character has");
      continue;
    }
    const std::int32_t frames = FrameCount(ClipSeconds(clip, motion));
    if (id > kLastClipId || framesInAll + frames > kMaxClipFramesInAll) {
      ++leftOut;
      continue;
    }
    if (std::isfinite(clip.seconds) && clip.seconds > kMaxClipSeconds) {
      report.dropped.push_back("clip " + shownName + ": cut at " +
                               std::to_string(static_cast<int>(kMaxClipSeconds)) + " seconds");
    }
    const FrameRange range = timeline.Reserve(frames);
    KeyClip(source, rig, motion, range, timeline.tracks());
    ActionRecord& action = actions[static_cast<std::size_t>(id)];
    action.id = id;
    action.name = names.Claim(clip.name, fallback);
    action.camera = "persp";
    action.firstFrame = range.first;
    action.lastFrame = range.last;
    framesInAll += frames;
    ++id;
  }
  if (leftOut > 0) {
    report.dropped.push_back(std::to_string(leftOut) +
                             " clips left out: a character's clip actions end at id " +
                             std::to_string(kLastClipId) + " and at five minutes in all");
  }
  return id - std::max(firstId, 1);
}
