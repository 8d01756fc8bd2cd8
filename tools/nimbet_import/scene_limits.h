// Whether a scene assimp read stays within the limits, checked before anything is copied out of
// it: the node tree (count and depth), the vertices of every mesh as often as nodes place it
// (morph targets included), the clips and their keys. Returns the problem, or "".
#pragma once

#include <string>

#include "tools/nimbet_import/model_limits.h"

struct aiScene;

std::string CheckSceneLimits(const aiScene& scene, const ModelLimits& limits);
