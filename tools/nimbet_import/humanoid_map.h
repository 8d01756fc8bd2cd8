// Which joints are a humanoid's bones: those the file's humanoid map (VRM) names, or for a file
// without one, those whose names the usual rigs give them. A model is a humanoid when its hips,
// spine, head, upper arms and upper legs are all found.
#pragma once

#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

// Fills rig.human and rig.humanoid; the joints are chosen already (rig.jointOfNode).
void MapHumanoid(const SourceModel& source, Rig& rig);
