// Joining a mesh's vertices that are the same in every respect: position, normal, texture
// coordinates, skin influences and every morph target's position and normal. Readers of FBX,
// COLLADA and .x files give each face corner a vertex of its own; joined, the mesh is indexed as
// the simplification needs. assimp's own joining step is not used: it ignores the morph targets
// (two vertices alike at rest but parted by a target would be welded together) and the skin, and
// takes time growing with the square of a bone's weights. Vertices no triangle uses are dropped.
#pragma once

#include "tools/nimbet_import/source_model.h"

// The mesh's triangles and bone weights must index its vertices, as the model reader's do.
void JoinIdenticalVertices(SourceMesh& mesh);
