// Bringing the character's meshes down to a triangle budget with meshoptimizer: the program
// deforms every position on the CPU each frame, so a model of a million triangles would make the
// mascot heavy. Simplifying only drops positions and keeps the rest as they are, so every
// normal, texture coordinate, skin weight and morph position left is the model's own.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/mesh_conversion.h"
#include "tools/nimbet_import/source_model.h"

// Each mesh gets a share of `maxTriangles` by its size (at least one triangle). Meshes within
// the budget together are left alone.
void SimplifyMeshes(std::vector<ConvertedMesh>& meshes, const SourceModel& source,
                    std::int64_t maxTriangles, ImportReport& report);
