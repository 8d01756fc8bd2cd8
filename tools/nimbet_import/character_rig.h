// A model turned into the scene's space and records: y up, facing +z with its left hand toward
// +x, its feet on y = -48 and 100 units tall, like the default character. Joints carry their
// rest pose (the model's bind pose); meshes are in world space at that pose, skinned by at most
// four joints each, simplified to the triangle budget; textures are power-of-two TGA files. The
// motions are added afterwards on a timeline (motion_timeline.h) and baked into curves by
// AssembleCharacter (character_assembly.h).
#pragma once

#include <optional>
#include <string>

#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

struct RigResult {
  std::optional<Rig> rig;
  std::string error;  // one line: why nothing can be made of the model
};

// Sets the report's counts (meshes, triangles before and after simplification, joints, blend
// shapes, textures, humanoid) and adds a line to its dropped list for each thing it leaves out;
// the model reader's own lines (source.dropped) are the caller's to copy.
RigResult BuildRig(const SourceModel& source, const ImportOptions& options, ImportReport& report);
