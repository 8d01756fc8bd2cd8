// Whether values read from a model file are numbers to compute with: a NaN or an infinity in a
// position or a matrix would spread through everything computed from it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/source_model.h"

inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const std::array<float, 2>& uv) {
  return std::isfinite(uv[0]) && std::isfinite(uv[1]);
}

inline bool IsFinite(const Matrix4x4& m) {
  return std::all_of(m.begin(), m.end(), [](double value) { return std::isfinite(value); });
}
