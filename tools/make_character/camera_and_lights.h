// The camera a character is shown through, "persp", and the three lights it stands in: the same
// for the default character and for imported ones, which are sized to stand where it does.
#pragma once

#include "scene/scene_records.h"
#include "tools/make_character/vec3.h"

class CharacterModel;

// Where the "persp" camera stands, looking down -z at the whole figure.
inline constexpr Vec3 kPerspPosition{0, 4, 230};

// Turns a camera or a light, which looks along its turned z axis: `pitch` degrees about x, then
// `heading` about y.
void Aim(MAYANODE& node, double pitch, double heading);

void AddPerspCameraAndLights(CharacterModel& model);
