// The model's meshes as the character draws them, before they become scene records: positions
// and normals in world space at the rest pose, texture coordinates as the scene counts them, and
// at most four joints per position. Meshes with morph targets carry them as whole position sets.
// Everything a file may get wrong (indices out of range, attributes of the wrong length, NaN) is
// left out with a line in the report, or refused.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scene/scene_records.h"
#include "tools/make_character/bone_weights.h"
#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

// A position's joints, strongest first, their weights summing to 1; the entries after the last
// one used have weight 0.
using VertexSkin = std::array<Influence, kMaxInfluences>;

struct ConvertedMorph {
  std::int32_t source = -1;     // index into the source mesh's morphs
  std::vector<Vec3> positions;  // one per position of the mesh
};

using Triangle = std::array<std::uint32_t, 3>;

struct ConvertedMesh {
  std::int32_t source = -1;  // index into SourceModel::meshes, which gives the name and material
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position
  // One per position, or none; v = 0 at the bottom row of the image, as the scene counts.
  std::vector<std::array<double, 2>> uvs;
  std::vector<VertexSkin> skins;  // one per position
  std::vector<Triangle> triangles;
  std::vector<ConvertedMorph> morphs;
};

struct MeshConversion {
  std::vector<ConvertedMesh> meshes;  // the meshes with triangles, in the file's order
  std::string error;
};

// The meshes in the file's space (rig.joints and rig.jointOfNode chosen): a skinned mesh at rest
// is where its node puts it, since its bones' bind placements are taken from the same node.
MeshConversion ConvertMeshes(const SourceModel& source, std::span<const Matrix4x4> nodeWorlds,
                             const Rig& rig, ImportReport& report);

// Into the scene's space: rig.turn, rig.scale and rig.shift.
void MoveIntoScene(const Rig& rig, ConvertedMesh& mesh);

// Drops the positions no triangle uses, with their attributes and morph positions.
void RemoveUnusedVertices(ConvertedMesh& mesh);

// The skin's influences as the scene's records hold them: only those used.
std::vector<Influence> InfluencesOf(const VertexSkin& skin);

// The joint that moves a triangle most: the largest sum of its corners' weights.
std::int32_t DominantJoint(const ConvertedMesh& mesh, const Triangle& triangle);

std::int64_t TriangleCount(std::span<const ConvertedMesh> meshes);
