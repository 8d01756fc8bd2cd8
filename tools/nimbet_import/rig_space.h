// The character's space and the way a model comes into it: turned to stand up (y up, facing +z
// with its left hand toward +x), then scaled to kCharacterHeight and moved so that its feet rest
// on kFloorHeight and its middle is over the origin, like the default character. The rig keeps
// the conversion: scene = scale · (turn · file) + shift.
#pragma once

#include <limits>
#include <span>
#include <string>

#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

// The box around the points added to it.
struct Extent {
  Vec3 low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
           std::numeric_limits<double>::infinity()};
  Vec3 high = low * -1.0;

  void Add(const Vec3& point);
  bool Empty() const { return !(low.x <= high.x); }
};

// The turn that stands the model up. A humanoid shows it with its bones (up from the hips toward
// the head, left from the right upper arm toward the left, each the nearest of the file's axes);
// any other model by the file's up axis (y when it gives none) and facing.
Quaternion UprightTurn(const SourceModel& source, const Rig& rig,
                       std::span<const Matrix4x4> bindWorlds);

// Sets rig.scale and rig.shift from the extent of the model turned by rig.turn; an error when
// the model has no height to scale.
std::string FitToFloor(const Extent& turned, Rig& rig);

Vec3 ScenePoint(const Rig& rig, const Vec3& file);
Vec3 SceneDirection(const Rig& rig, const Vec3& file);  // turned, never scaled
// A frame of the file's space (a node's world matrix) in the scene: its origin moves as a point
// does and its axes turn, but keep their own length, since the scale is the character's.
Matrix4x4 SceneFrame(const Rig& rig, const Matrix4x4& file);
