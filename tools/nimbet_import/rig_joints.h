// The character's joints: the nodes of the model that bones name, the nodes of its humanoid map,
// and every ancestor of one, in the file's order (parents first), with names a scene file holds.
// Their rest pose is the pose the file binds the skin in, which need not be the pose its node
// tree rests in: a bone's bind placement comes from its offset matrix.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

// Each node's world matrix in the file's rest pose (parent world · local). A node whose parent
// does not come before it is taken for a root.
std::vector<Matrix4x4> NodeWorldMatrices(const SourceModel& source);

// Each joint's world matrix in the bind pose, in the file's space.
struct BindPose {
  std::vector<Matrix4x4> worlds;
  std::string error;  // a bind placement that is not a finite matrix
};

// Fills rig.joints (name, parent, sourceNode) and rig.jointOfNode. Only meshes with triangles
// count: nothing else becomes part of the character. A model without bones gets a single root
// joint, as does a model whose joints form several trees (it holds them all).
BindPose ChooseJoints(const SourceModel& source, std::span<const Matrix4x4> nodeWorlds, Rig& rig);

// The joints' rest values in the scene's space (rig.turn, rig.scale and rig.shift set): local
// translation, rotation, scale and angles, world placement, and limits for posing by hand.
void PlaceJoints(std::span<const Matrix4x4> bindWorlds, Rig& rig, ImportReport& report);

// Angles in degrees made storable in a scene file, each as StorableDegrees makes it.
Vec3 StorableAngles(const Vec3& degrees);

// The joint that moves what hangs on `node` without a skin: the nearest joint at or above it,
// or the first root.
std::int32_t JointCarrying(const SourceModel& source, const Rig& rig, std::int32_t node);
