// The scene's MESH records of the converted meshes: each visible mesh with its skin and material
// (those that show what is behind them after the opaque ones, which they must be drawn over),
// then each morph target as a hidden mesh of the same faces that its base blends toward by the
// target's weight track, as the default character's blend shapes are made.
#pragma once

#include <vector>

#include "tools/nimbet_import/mesh_conversion.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"
#include "tools/nimbet_import/storable_names.h"
#include "tools/nimbet_import/texture_conversion.h"

// A position or normal at rest, as the scene reader makes it.
VERTEX RestVertex(const Vec3& p);

// Appends the records to rig.meshes and their weight tracks to rig.morphTracks, in the scene's
// space (rig.scale set); `names` gives the meshes their names.
void AddMeshRecords(const std::vector<ConvertedMesh>& meshes, const SourceModel& source,
                    const ConvertedTextures& textures, UniqueNames& names, Rig& rig);
