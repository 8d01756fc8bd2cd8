// A VRM file's extensions, which speak of glTF indices, put onto the model read from it: the
// humanoid map onto the model's nodes, each expression's morph binds onto every mesh made from
// the bound glTF mesh (one per primitive, all with the same morph targets), the MToon outline
// widths onto the materials, and the format and facing of the VRM version.
#pragma once

#include "tools/nimbet_import/gltf_links.h"
#include "tools/nimbet_import/source_model.h"
#include "tools/nimbet_import/vrm_extensions.h"

void ApplyVrm(const VrmExtensions& vrm, const GltfLinks& links, SourceModel& model);
