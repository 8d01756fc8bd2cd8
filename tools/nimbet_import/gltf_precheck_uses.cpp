// What the accessors feed: mesh attributes (all as many as the positions, as many joint sets as
// weight sets), skins (a 4×4 matrix for every joint) and animation samplers (keys, and values
// enough for them), with the counts of vertices, clips and keys within the limits.
#include <vector>

#include "tools/nimbet_import/gltf_document.h"
#include "tools/nimbet_import/gltf_precheck_parts.h"

using nlohmann::json;

namespace {

std::string Limit(std::string_view what, std::uint64_t limit) {
  // Example: Limit("animations", 8) gives "more animations than 8".
  return "more " + std::string(what) + " than " + std::to_string(limit);
}

// Each value of `attributes` an accessor of `vertices` elements.
std::string CheckAttributeSet(const GltfArrays& arrays, const json& attributes,
                              const std::string& name, std::uint64_t vertices) {
  if (!attributes.is_object()) return name + " has attributes that are not an object";
  // Used for a primitive's attributes and for each morph target's attributes alike.
  for (const auto& [semantic, accessor] : attributes.items()) {
    if (!IsIndexBelow(&accessor, CountOf(arrays.accessors))) {
      return NotOneOf(name, "attribute " + semantic, CountOf(arrays.accessors), "accessors");
    }
    // The accessor index was confirmed just above and CheckAccessors guaranteed a count, so
    // AccessorCount is safe.
    const std::uint64_t count = AccessorCount(arrays, accessor.get<std::uint64_t>());
    // Example: positions with 100 elements and NORMAL with 99 are reported as "99 values for 100
    // vertices".
    if (count != vertices) {
      return name + ": attribute " + semantic + " has " + std::to_string(count) + " values for " +
             std::to_string(vertices) + " vertices";
    }
  }
  return "";
}

std::size_t SetsNamed(const json& attributes, std::string_view prefix) {
  std::size_t sets = 0;
  for (const auto& [semantic, accessor] : attributes.items()) {
    // A prefix test at position 0: JOINTS_0 and JOINTS_1 count as two sets.
    if (semantic.rfind(prefix, 0) == 0) ++sets;
  }
  return sets;
}

std::string CheckPrimitive(const GltfArrays& arrays, const json& primitive, const std::string& name,
                           const ModelLimits& limits, std::uint64_t& totalVertices) {
  const json* attributes = Member(primitive, "attributes");
  const json* positions = attributes != nullptr ? Member(*attributes, "POSITION") : nullptr;
  // Positions are required; their count sets the vertex count every other attribute must match.
  if (!IsIndexBelow(positions, CountOf(arrays.accessors))) return name + " has no positions";
  const std::uint64_t vertices = AccessorCount(arrays, positions->get<std::uint64_t>());
  if (vertices > limits.maxVerticesPerMesh) {
    return name + ": " + Limit("vertices", limits.maxVerticesPerMesh);
  }
  if (std::string problem = CheckAttributeSet(arrays, *attributes, name, vertices);
      !problem.empty()) {
    return problem;
  }
  // assimp reads every weight set with the joint set of the same number.
  if (SetsNamed(*attributes, "JOINTS") != SetsNamed(*attributes, "WEIGHTS")) {
    return name + " has not as many joint sets as weight sets";
  }
  const json* indices = Member(primitive, "indices");
  // Indices are optional; when present they must name an accessor.
  if (indices != nullptr && !IsIndexBelow(indices, CountOf(arrays.accessors))) {
    return NotOneOf(name, "its indices", CountOf(arrays.accessors), "accessors");
  }
  std::uint64_t targetCount = 0;
  if (const json* targets = Member(primitive, "targets")) {
    if (!targets->is_array()) return name + ": \"targets\" is not a list";
    for (const json& target : *targets) {
      if (std::string problem = CheckAttributeSet(arrays, target, name + " morph target", vertices);
          !problem.empty()) {
        return problem;
      }
    }
    // Each morph target counts as another full copy of the vertices.
    targetCount = targets->size();
  }
  // Example: 1000 vertices with 2 targets count as 3000 toward maxVertices.
  const std::uint64_t withTargets = vertices * (1 + targetCount);
  // Comparing against the room left keeps totalVertices at or below maxVertices, so the
  // subtraction cannot wrap.
  if (withTargets > limits.maxVertices - totalVertices) {
    return Limit("vertices (morph targets included)", limits.maxVertices);
  }
  // The running total is shared across every primitive of every mesh.
  totalVertices += withTargets;
  return "";
}

std::string CheckSkin(const GltfArrays& arrays, const json& skin, const std::string& name) {
  std::size_t jointCount = 0;
  if (const json* joints = Member(skin, "joints")) {
    if (!joints->is_array()) return name + ": \"joints\" is not a list";
    for (const json& joint : *joints) {
      if (!IsIndexBelow(&joint, CountOf(arrays.nodes))) {
        return NotOneOf(name, "a joint", CountOf(arrays.nodes), "nodes");
      }
    }
    // Absent joints leave jointCount at 0, so any matrix count is enough.
    jointCount = joints->size();
  }
  const json* skeleton = Member(skin, "skeleton");
  if (skeleton != nullptr && !IsIndexBelow(skeleton, CountOf(arrays.nodes))) {
    return NotOneOf(name, "its skeleton", CountOf(arrays.nodes), "nodes");
  }
  // assimp reads the matrices without looking whether the skin has them.
  const json* matrices = Member(skin, "inverseBindMatrices");
  if (!IsIndexBelow(matrices, CountOf(arrays.accessors))) {
    return name + " has no inverse bind matrices";
  }
  const json& accessor = (*arrays.accessors)[matrices->get<std::size_t>()];
  const json* type = Member(accessor, "type");
  // A missing componentType gives no value, which is unequal to 5126 and is rejected along with
  // every non-float type.
  if (type == nullptr || *type != "MAT4" || IndexValue(Member(accessor, "componentType")) != 5126) {
    return name + " has inverse bind matrices that are not 4×4 floats";
  }
  // More matrices than joints are accepted; fewer are not.
  if (AccessorCount(arrays, matrices->get<std::uint64_t>()) < jointCount) {
    return name + " has fewer inverse bind matrices than joints";
  }
  return "";
}

// The values a channel's sampler must hold for its keys, as assimp reads them: one per key, three
// per key for a cubic spline (in-tangent, value, out-tangent), and for morph weights a whole
// number of values per key, at least two more than the targets for a cubic spline.
std::string CheckSampledValues(const json& channel, const json& sampler, const std::string& name,
                               std::uint64_t keys, std::uint64_t values) {
  // Rejecting zero keys also keeps the values / keys division below from dividing by zero.
  if (keys == 0) return name + " has no keys";
  const json* interpolation = Member(sampler, "interpolation");
  const bool cubic = interpolation != nullptr && *interpolation == "CUBICSPLINE";
  const json* target = Member(channel, "target");
  const json* path = target != nullptr ? Member(*target, "path") : nullptr;
  const bool weights = path != nullptr && *path == "weights";
  // Example: 10 cubic keys need 30 values; 29 gives 29 / 3 = 9 < 10 and fails. For cubic weights,
  // 10 keys need at least 20 values. Samplers that are not cubic pass this check.
  if (cubic && (weights ? values / keys < 2 : values / 3 < keys)) {
    return name + " has too few values for its keys";
  }
  return "";
}

std::string CheckAnimation(const GltfArrays& arrays, const json& animation, const std::string& name,
                           const ModelLimits& limits, std::uint64_t& keysLeft) {
  const json* samplers = Member(animation, "samplers");
  const json* channels = Member(animation, "channels");
  if ((samplers && !samplers->is_array()) || (channels && !channels->is_array())) {
    return name + " has samplers or channels that are not lists";
  }
  // An animation without channels uses none of its samplers and adds no keys.
  if (channels == nullptr) return "";
  for (std::size_t index = 0; index < channels->size(); ++index) {
    const json& channel = (*channels)[index];
    const std::string channelName = name + " channel " + std::to_string(index);
    const json* target = Member(channel, "target");
    if (!IsIndexBelow(target ? Member(*target, "node") : nullptr, CountOf(arrays.nodes))) {
      return NotOneOf(channelName, "its node", CountOf(arrays.nodes), "nodes");
    }
    const json* samplerIndex = Member(channel, "sampler");
    // The sampler must exist in this animation's own list, not in any other animation's.
    if (!IsIndexBelow(samplerIndex, CountOf(samplers))) {
      return NotOneOf(channelName, "its sampler", CountOf(samplers), "samplers");
    }
    const json& sampler = (*samplers)[samplerIndex->get<std::size_t>()];
    const json* input = Member(sampler, "input");
    const json* output = Member(sampler, "output");
    if (!IsIndexBelow(input, CountOf(arrays.accessors)) ||
        !IsIndexBelow(output, CountOf(arrays.accessors))) {
      return NotOneOf(channelName, "its sampler's input or output", CountOf(arrays.accessors),
                      "accessors");
    }
    // Both indices were confirmed just above, and CheckAccessors guaranteed their counts.
    const std::uint64_t keys = AccessorCount(arrays, input->get<std::uint64_t>());
    const std::uint64_t values = AccessorCount(arrays, output->get<std::uint64_t>());
    if (std::string problem = CheckSampledValues(channel, sampler, channelName, keys, values);
        !problem.empty()) {
      return problem;
    }
    // The budget is charged with output values, not input keys. Checking before subtracting keeps
    // keysLeft from wrapping.
    if (values > keysLeft) return Limit("animation keys", limits.maxKeys);
    keysLeft -= values;
  }
  return "";
}

}  // namespace

std::string CheckMeshes(const GltfArrays& arrays, const ModelLimits& limits) {
  // A running total shared by all meshes, so the limit applies to the whole document.
  std::uint64_t totalVertices = 0;
  for (std::size_t mesh = 0; mesh < CountOf(arrays.meshes); ++mesh) {
    const json* primitives = Member((*arrays.meshes)[mesh], "primitives");
    // A mesh must have a primitives list; an empty list passes.
    if (primitives == nullptr || !primitives->is_array()) {
      return Named("mesh", mesh) + " has no list of primitives";
    }
    for (std::size_t primitive = 0; primitive < primitives->size(); ++primitive) {
      const std::string name = Named("mesh", mesh) + " primitive " + std::to_string(primitive);
      std::string problem =
          CheckPrimitive(arrays, (*primitives)[primitive], name, limits, totalVertices);
      if (!problem.empty()) return problem;
    }
  }
  return "";
}

std::string CheckSkins(const GltfArrays& arrays) {
  for (std::size_t skin = 0; skin < CountOf(arrays.skins); ++skin) {
    std::string problem = CheckSkin(arrays, (*arrays.skins)[skin], Named("skin", skin));
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string CheckAnimations(const GltfArrays& arrays, const ModelLimits& limits) {
  // The clip count is checked before any animation is walked.
  if (CountOf(arrays.animations) > limits.maxClips) return Limit("animations", limits.maxClips);
  // One budget for all animations: each channel's values come out of what the earlier channels
  // left.
  std::uint64_t keysLeft = limits.maxKeys;
  for (std::size_t animation = 0; animation < CountOf(arrays.animations); ++animation) {
    std::string problem = CheckAnimation(arrays, (*arrays.animations)[animation],
                                         Named("animation", animation), limits, keysLeft);
    if (!problem.empty()) return problem;
  }
  return "";
}
