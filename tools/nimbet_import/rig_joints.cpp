#include "tools/nimbet_import/rig_joints.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "maths/angles.h"
#include "scene/scene_lexer.h"
#include "tools/nimbet_import/finite_values.h"
#include "tools/nimbet_import/rig_space.h"
#include "tools/nimbet_import/rotation.h"
#include "tools/nimbet_import/storable_names.h"

namespace {

// How far a joint turns each way from its rest angles when the user poses it by hand.
constexpr double kPosingReach = 45.0;

std::int32_t ParentNode(const SourceModel& source, std::int32_t node) {
  const std::int32_t parent = source.nodes[static_cast<std::size_t>(node)].parent;
  return parent >= 0 && parent < node ? parent : -1;
}

bool IsNode(const SourceModel& source, std::int32_t node) {
  return node >= 0 && static_cast<std::size_t>(node) < source.nodes.size();
}

// The nodes that become joints: those the bones of drawn meshes name, those of the humanoid map,
// and their ancestors (a node's parent comes before it, so one backward pass reaches them all).
std::vector<bool> JointNodes(const SourceModel& source) {
  std::vector<bool> wanted(source.nodes.size(), false);
  const auto want = [&](std::int32_t node) {
    if (IsNode(source, node)) wanted[static_cast<std::size_t>(node)] = true;
  };
  for (const SourceMesh& mesh : source.meshes) {
    if (mesh.triangles.empty()) continue;
    for (const SourceBone& bone : mesh.bones) want(bone.node);
  }
  for (const std::int32_t node : source.humanoid.bones) want(node);
  for (std::int32_t node = static_cast<std::int32_t>(wanted.size()) - 1; node >= 0; --node) {
    if (wanted[static_cast<std::size_t>(node)]) want(ParentNode(source, node));
  }
  return wanted;
}

// Each bone node's placement in the bind pose: the world of the mesh it skins times the inverse
// of its offset. Where several meshes name a node, the first one's counts.
struct BoneBinds {
  std::vector<std::optional<Matrix4x4>> ofNode;
  std::string error;
};

BoneBinds BindsOfBones(const SourceModel& source, std::span<const Matrix4x4> nodeWorlds) {
  BoneBinds binds;
  binds.ofNode.resize(source.nodes.size());
  for (const SourceMesh& mesh : source.meshes) {
    if (mesh.triangles.empty()) continue;
    const Matrix4x4& meshWorld = IsNode(source, mesh.node)
                                     ? nodeWorlds[static_cast<std::size_t>(mesh.node)]
                                     : kIdentityMatrix;
    for (const SourceBone& bone : mesh.bones) {
      if (!IsNode(source, bone.node)) continue;
      if (!IsFinite(bone.offset) || !IsFinite(meshWorld)) {
        binds.error = "the bind pose of bone \"" +
                      source.nodes[static_cast<std::size_t>(bone.node)].name + "\" of mesh \"" +
                      mesh.name + "\" holds a number that is not finite";
        return binds;
      }
      std::optional<Matrix4x4>& bind = binds.ofNode[static_cast<std::size_t>(bone.node)];
      if (!bind) bind = Multiply(meshWorld, InverseAffine(bone.offset));
    }
  }
  return binds;
}

// Where the joint added above a model's trees stands: on the floor below the middle.
Matrix4x4 FloorFrame() { return Compose({{0, kFloorHeight, 0}, {}, {1, 1, 1}}); }

// Model files keep their matrices in floats, so a joint that is not scaled at all decomposes to
// scales a few millionths off 1; such a scale is taken for what it was meant to be.
constexpr double kScaleNoise = 1e-5;

double WithoutNoise(double scale) {
  return std::fabs(std::fabs(scale) - 1.0) <= kScaleNoise ? std::copysign(1.0, scale) : scale;
}

// Whether the axes keep one size, their signs aside.
bool Uniform(const Vec3& scale) {
  const double largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const double smallest = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return largest - smallest <= 10 * kScaleNoise * largest;
}

// The file places a joint as T · R · S, the program as T · S · R'. With S of one size (a
// mirrored joint has signs that differ) R' = S⁻¹ · R · S is a rotation and the two agree
// exactly; with sizes that differ no R' does, and R itself is the approximation.
Quaternion RotationAfterScale(const Quaternion& rotation, const Vec3& scale) {
  if (!Uniform(scale)) return rotation;
  Matrix4x4 turned = Compose({{}, rotation, {1, 1, 1}});
  const bool flipped[3] = {scale.x < 0, scale.y < 0, scale.z < 0};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      if (flipped[row] != flipped[column]) turned[4 * row + column] = -turned[4 * row + column];
    }
  }
  return Decompose(turned).rotation;
}

}  // namespace

std::vector<Matrix4x4> NodeWorldMatrices(const SourceModel& source) {
  std::vector<Matrix4x4> worlds;
  worlds.reserve(source.nodes.size());
  for (std::int32_t node = 0; static_cast<std::size_t>(node) < source.nodes.size(); ++node) {
    const Matrix4x4& local = source.nodes[static_cast<std::size_t>(node)].local;
    const std::int32_t parent = ParentNode(source, node);
    worlds.push_back(parent < 0 ? local
                                : Multiply(worlds[static_cast<std::size_t>(parent)], local));
  }
  return worlds;
}

BindPose ChooseJoints(const SourceModel& source, std::span<const Matrix4x4> nodeWorlds, Rig& rig) {
  const std::vector<bool> wanted = JointNodes(source);
  std::int32_t roots = 0;
  for (std::int32_t node = 0; static_cast<std::size_t>(node) < wanted.size(); ++node) {
    if (wanted[static_cast<std::size_t>(node)] && ParentNode(source, node) < 0) ++roots;
  }
  UniqueNames names(kNodeNameLimit);
  rig.jointOfNode.assign(source.nodes.size(), -1);
  const bool commonRoot = roots != 1;
  if (commonRoot) rig.joints.emplace_back().name = names.Claim("root", "root");
  for (std::int32_t node = 0; static_cast<std::size_t>(node) < wanted.size(); ++node) {
    if (!wanted[static_cast<std::size_t>(node)]) continue;
    const std::int32_t parentNode = ParentNode(source, node);
    RigJoint joint;
    joint.name = names.Claim(source.nodes[static_cast<std::size_t>(node)].name, "joint");
    joint.parent = parentNode >= 0 ? rig.jointOfNode[static_cast<std::size_t>(parentNode)]
                                   : (commonRoot ? 0 : -1);
    joint.sourceNode = node;
    rig.jointOfNode[static_cast<std::size_t>(node)] = static_cast<std::int32_t>(rig.joints.size());
    rig.joints.push_back(std::move(joint));
  }

  BindPose bind;
  BoneBinds bones = BindsOfBones(source, nodeWorlds);
  bind.error = std::move(bones.error);
  for (const RigJoint& joint : rig.joints) {
    if (!bind.error.empty()) break;
    const std::int32_t node = joint.sourceNode;
    const bool parentIsNode =
        joint.parent >= 0 && rig.joints[static_cast<std::size_t>(joint.parent)].sourceNode >= 0;
    Matrix4x4 world = kIdentityMatrix;  // the added root's; PlaceJoints stands it on the floor
    if (node >= 0 && bones.ofNode[static_cast<std::size_t>(node)]) {
      world = *bones.ofNode[static_cast<std::size_t>(node)];
    } else if (node >= 0 && parentIsNode) {
      world = Multiply(bind.worlds[static_cast<std::size_t>(joint.parent)],
                       source.nodes[static_cast<std::size_t>(node)].local);
    } else if (node >= 0) {
      world = nodeWorlds[static_cast<std::size_t>(node)];
    }
    if (!IsFinite(world)) {
      bind.error = "the placement of node \"" + source.nodes[static_cast<std::size_t>(node)].name +
                   "\" holds a number that is not finite";
    }
    bind.worlds.push_back(world);
  }
  return bind;
}

void PlaceJoints(std::span<const Matrix4x4> bindWorlds, Rig& rig, ImportReport& report) {
  std::vector<Matrix4x4> frames;
  frames.reserve(rig.joints.size());
  std::int32_t approximated = 0;
  std::string firstApproximated;
  for (std::size_t index = 0; index < rig.joints.size(); ++index) {
    RigJoint& joint = rig.joints[index];
    frames.push_back(joint.sourceNode < 0 ? FloorFrame() : SceneFrame(rig, bindWorlds[index]));
    const Matrix4x4 local =
        joint.parent < 0 ? frames.back()
                         : Multiply(InverseAffine(frames[static_cast<std::size_t>(joint.parent)]),
                                    frames.back());
    Decomposed parts = Decompose(local);
    parts.scale = {WithoutNoise(parts.scale.x), WithoutNoise(parts.scale.y),
                   WithoutNoise(parts.scale.z)};
    joint.restTranslation = parts.translation;
    joint.restScale = parts.scale;
    joint.restRotation = RotationAfterScale(parts.rotation, parts.scale);
    joint.restEuler = StorableAngles(EulerDegrees(joint.restRotation));
    const Decomposed world = Decompose(frames.back());
    joint.worldPosition = world.translation;
    joint.worldRotation = world.rotation;
    const double rest[3] = {joint.restEuler.x, joint.restEuler.y, joint.restEuler.z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      joint.limits[2 * axis] = StorableDegrees(rest[axis] - kPosingReach);
      joint.limits[2 * axis + 1] = StorableDegrees(rest[axis] + kPosingReach);
    }
    if (!Uniform(parts.scale) && approximated++ == 0) firstApproximated = joint.name;
  }
  if (approximated > 0) {
    report.dropped.push_back(std::to_string(approximated) +
                             " joints scale their axes unevenly after turning them (the first: \"" +
                             firstApproximated +
                             "\"), which the character's joints cannot; their rest pose is "
                             "approximated");
  }
}

Vec3 StorableAngles(const Vec3& degrees) {
  return {StorableDegrees(degrees.x), StorableDegrees(degrees.y), StorableDegrees(degrees.z)};
}

std::int32_t JointCarrying(const SourceModel& source, const Rig& rig, std::int32_t node) {
  for (; IsNode(source, node); node = ParentNode(source, node)) {
    const std::int32_t joint = rig.jointOfNode[static_cast<std::size_t>(node)];
    if (joint >= 0) return joint;
  }
  return 0;
}
