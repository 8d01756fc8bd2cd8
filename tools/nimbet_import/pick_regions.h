// The hidden meshes that clicks land on, each naming the joint (and the action) a click on it
// picks: for a humanoid one per part of the body (head, body, arms, legs), for any other model
// one over all of it. Each is a copy of the visible triangles of its part, skinned as they are so
// that it follows the body, simplified where the part has many. And the bounding box the program
// frames the character by.
#pragma once

#include <array>
#include <vector>

#include "tools/nimbet_import/mesh_conversion.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/rig_space.h"

// The pick regions' mesh names, by BodyPart, and the bounding box's, which no other mesh may take.
inline constexpr std::array<const char*, 4> kPickMeshNames{"pick_head", "pick_body", "pick_arms",
                                                           "pick_legs"};
inline constexpr char kBoundingBoxName[] = "BBX";

// Appends the pick regions to rig.meshes and rig.picks (rig.human and rig.humanoid set), and to
// rig.morphTracks an empty entry each.
void AddPickRegions(const std::vector<ConvertedMesh>& meshes, Rig& rig);

// Appends the box around the visible meshes (their extent in the scene's space), its corners
// only, so that it hides nothing in the pick pass.
void AddBoundingBox(const Extent& visible, Rig& rig);
