// Deforms every mesh on the CPU for the current pose: blend shapes, then skinning by the joints'
// skinMatrix (EvaluateJoints, anim/joint_pose.h). Rewrites the records in place and fills the
// render arrays as far as they were sized after loading; allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct JOINT;
struct MESH;

// For every position, in model order:
//  - a mesh with blend targets starts from rest plus each target's offset (its rest minus this
//    rest) times that target's weight curve at frame; weights are not normalised;
//  - a position with influences becomes Σ weight · skinMatrix · (the blended value, or, without
//    blend targets, rest plus the mesh's own translation at frame 1), over all four components;
//  - a position with neither is left as it is.
// Normals are never deformed: the image keeps the lighting of the rest pose. renderPositions
// receives the positions' new `current`.
//
// Records come from files anyone can write: an influence naming no joint, a blend target naming no
// mesh, a target with fewer positions than this mesh, or a target without a weight curve
// contributes nothing; NaN passes through as NaN.
void DeformMeshes(std::span<const std::unique_ptr<MESH>> meshes,
                  std::span<const std::unique_ptr<JOINT>> joints, std::int32_t frame);
