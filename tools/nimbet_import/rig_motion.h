// What motions need of a rig: the names of the tracks that move its joints and morph targets, and
// the angles that turn a joint's subtree.
#pragma once

#include <cstdint>
#include <string>

#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/rig_records.h"
#include "tools/nimbet_import/source_model.h"

enum class JointChannel { TranslateX, TranslateY, TranslateZ, RotateX, RotateY, RotateZ,
                          ScaleX, ScaleY, ScaleZ };

// The name of a joint's channel track ("hips.rotateX"), and of a morph target's weight track,
// named by the target's source mesh and its index there ("morph:3:0"), so that the model's clips
// and expressions, which name targets so, find their track.
std::string JointTrackName(const RigJoint& joint, JointChannel channel);
std::string MorphTrackName(std::int32_t sourceMesh, std::int32_t morph);

// The scene angles (degrees) of joint `index` when its whole subtree is turned by `turn`, a
// rotation in the character's space, about the joint, from the rest pose. The result is the
// equivalent angle triple nearest the rest angles, so that keys between them do not flip, made
// storable (maths/angles.h StorableDegrees).
Vec3 TurnedEuler(const Rig& rig, std::int32_t index, const Quaternion& turn);
