// Recognising a rig by its names, for models that carry no humanoid map: the bone names of the
// usual rigs (mixamo's "mixamorig:LeftArm", VRoid's "J_Bip_L_UpperArm", Blender's
// "upper_arm.L" and "UpperArm_L", MMD's Japanese names, ...) and the morph target names of the
// usual expressions ("Blink", "Fcl_EYE_Close", "A", "mouth_a", "まばたき", ...).
#pragma once

#include <optional>
#include <string_view>

#include "tools/nimbet_import/source_model.h"

std::optional<HumanBone> HumanBoneOfName(std::string_view name);
std::optional<Expression> ExpressionOfMorphName(std::string_view name);
