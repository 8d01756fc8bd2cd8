// Handing the portable matrices to the fixed-function pipeline, which stores them column by
// column where Matrix4 stores row by row.
#pragma once

#include <windows.h>
#include <GL/gl.h>

#include "maths/matrix.h"

inline void LoadGlMatrix(const Matrix4& m) {
  GLdouble columns[16];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) columns[4 * column + row] = m(row, column);
  }
  glLoadMatrixd(columns);
}
