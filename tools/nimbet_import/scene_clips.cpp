// The animations assimp read, as clips in seconds: node channels found by node name, morph weight
// channels by the name of the node whose meshes they morph (FBX files add "*<geometry>" to it),
// each key holding a weight for every morph target of the mesh.
#include <cmath>

#include <assimp/anim.h>
#include <assimp/scene.h>

#include "tools/nimbet_import/scene_conversion.h"

namespace {

// Readers that store no rate mean assimp's default.
constexpr double kDefaultTicksPerSecond = 25.0;

// ClipTime turns a key's ticks into seconds at the clip's rate. ConvertClip replaces the default
// of 25 ticks a second only with a positive, finite mTicksPerSecond, so the division never meets
// zero.
struct ClipTime {
  double ticksPerSecond = kDefaultTicksPerSecond;
  // A non-finite tick count becomes 0 s. For example, 50 ticks at the default rate give 50 / 25 =
  // 2 s.
  double Seconds(double ticks) const { return std::isfinite(ticks) ? ticks / ticksPerSecond : 0.0; }
};

// Copies an assimp key array into keys in seconds, in the file's order, with `convert` mapping
// each value; a count of 0 gives an empty vector.
template <typename Value, typename AssimpKey, typename Convert>
std::vector<Key<Value>> ConvertKeys(const AssimpKey* keys, unsigned count, const ClipTime& time,
                                    Convert convert) {
  std::vector<Key<Value>> result;
  result.reserve(count);
  for (unsigned k = 0; k < count; ++k) {
    result.push_back({time.Seconds(keys[k].mTime), convert(keys[k].mValue)});
  }
  return result;
}

// Each of the three key kinds keeps its own count, so a channel may have rotations and no
// translations. `node` is the index into model.nodes that ConvertClip found by name.
NodeChannel ConvertNodeChannel(const aiNodeAnim& channel, std::int32_t node, const ClipTime& time) {
  NodeChannel result;
  result.node = node;
  result.translations = ConvertKeys<Vec3>(channel.mPositionKeys, channel.mNumPositionKeys, time,
                                          [](const aiVector3D& v) { return ToVec3(v); });
  result.rotations = ConvertKeys<Quaternion>(channel.mRotationKeys, channel.mNumRotationKeys, time,
                                             [](const aiQuaternion& q) {
                                               return Quaternion{q.w, q.x, q.y, q.z};
                                             });
  result.scales = ConvertKeys<Vec3>(channel.mScalingKeys, channel.mNumScalingKeys, time,
                                    [](const aiVector3D& v) { return ToVec3(v); });
  return result;
}

MorphChannel ConvertMorphChannel(const aiMeshMorphAnim& channel, std::int32_t mesh,
                                 std::size_t morphCount, const ClipTime& time) {
  MorphChannel result;
  result.mesh = mesh;
  result.weights.reserve(channel.mNumKeys);
  for (unsigned k = 0; k < channel.mNumKeys; ++k) {
    const aiMeshMorphKey& key = channel.mKeys[k];
    // Each key starts with every target at 0 and sets only the targets it names, so a target a key
    // leaves out is off at that time. An index at or past morphCount is skipped instead of written
    // out of range.
    std::vector<double> weights(morphCount, 0.0);
    for (unsigned v = 0; v < key.mNumValuesAndWeights; ++v) {
      if (key.mValues[v] < morphCount) weights[key.mValues[v]] = key.mWeights[v];
    }
    result.weights.push_back({time.Seconds(key.mTime), std::move(weights)});
  }
  return result;
}

// The node a morph channel names: its whole name, or the name before FBX's "*<geometry>".
std::int32_t MorphedNode(const std::string& name, const NodeIndexByName& nodeIndex) {
  // The whole name is tried first, so a node whose own name holds '*' still matches; only then the
  // part before the last '*'. Both failing gives -1, which ConvertClip counts as unmatched.
  auto found = nodeIndex.find(name);
  const std::size_t star = name.rfind('*');
  if (found == nodeIndex.end() && star != std::string::npos) {
    found = nodeIndex.find(name.substr(0, star));
  }
  return found == nodeIndex.end() ? -1 : found->second;
}

SourceClip ConvertClip(const aiAnimation& animation, const NodeIndexByName& nodeIndex,
                       SourceModel& model) {
  ClipTime time;
  // A zero, negative or non-finite rate keeps the default of 25.
  if (animation.mTicksPerSecond > 0.0 && std::isfinite(animation.mTicksPerSecond)) {
    time.ticksPerSecond = animation.mTicksPerSecond;
  }
  SourceClip clip;
  clip.name = animation.mName.C_Str();
  // A negative duration is clamped to 0 s.
  clip.seconds = std::max(0.0, time.Seconds(animation.mDuration));
  std::size_t unmatched = 0;
  for (unsigned c = 0; c < animation.mNumChannels; ++c) {
    const aiNodeAnim& channel = *animation.mChannels[c];
    const auto node = nodeIndex.find(channel.mNodeName.C_Str());
    // Channels for names the node index lacks are skipped and counted, then reported once for the
    // whole clip.
    if (node == nodeIndex.end()) {
      ++unmatched;
      continue;
    }
    clip.nodes.push_back(ConvertNodeChannel(channel, node->second, time));
  }
  for (unsigned c = 0; c < animation.mNumMorphMeshChannels; ++c) {
    const aiMeshMorphAnim& channel = *animation.mMorphMeshChannels[c];
    const std::int32_t node = MorphedNode(channel.mName.C_Str(), nodeIndex);
    bool matched = false;
    // One morph channel is made for every mesh of that node that has morph targets, each with
    // weights sized to that mesh's own target count. This needs model.meshes to be converted
    // already, with their nodes set.
    for (std::size_t mesh = 0; mesh < model.meshes.size(); ++mesh) {
      if (node < 0 || model.meshes[mesh].node != node || model.meshes[mesh].morphs.empty())
        continue;
      clip.morphs.push_back(ConvertMorphChannel(channel, static_cast<std::int32_t>(mesh),
                                                model.meshes[mesh].morphs.size(), time));
      matched = true;
    }
    // A channel that names no node, or whose node has no morphed mesh, counts as unmatched.
    if (!matched) ++unmatched;
  }
  if (unmatched > 0) {
    model.dropped.push_back("clip \"" + clip.name + "\": " + std::to_string(unmatched) +
                            " channels for nodes or morph targets the model lacks");
  }
  // Vertex animation channels are not converted, only noted in `dropped`.
  if (animation.mNumMeshChannels > 0) {
    model.dropped.push_back("clip \"" + clip.name + "\": its vertex animation");
  }
  return clip;
}

}  // namespace

// Clips are appended in the scene's order, and each may add lines to model.dropped. ConvertScene
// calls this after ConvertMeshes, which the morph matching relies on.
void ConvertClips(const aiScene& scene, const NodeIndexByName& nodeIndex, SourceModel& model) {
  for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
    model.clips.push_back(ConvertClip(*scene.mAnimations[a], nodeIndex, model));
  }
}
