// The facial expressions that motions play (blinking, the mouth's vowels, moods), each as the
// morph targets' weight tracks that make it up: as the file's expressions (VRM) bind them, or
// for a file without any, by the targets' names.
#pragma once

#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

// Fills rig.expressions from the targets that became blend targets (rig.morphTracks).
void MapExpressions(const SourceModel& source, Rig& rig);
