// Which of the character's meshes need only their outsides drawn: a closed surface wound
// counter-clockwise seen from outside shows nothing but its front faces, so the program may skip
// the faces turned away from the camera, about half of them, without a pixel changing.
#pragma once

#include "scene/character_model.h"

// Whether the faces close up (each edge, between two places, is run once each way by two faces)
// and enclose their volume counter-clockwise. Places, not position indices, are compared: a
// texture seam repeats a place under two indices.
bool IsClosedAndOutward(const MESH& mesh);

// Draws single-sided every visible mesh that is closed and wound outward.
void SingleSidedWhereClosed(CharacterModel& model);
