// Curve values: a key count, time and value pairs, then four tangent numbers per key.
#include <algorithm>

#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

void CheckCurve(CheckState& state) {
  // The reader holds the claimed count to the words left on the line, as here.
  const std::int32_t count = std::min(IntValue(ReadNumber(state)), CountWords(state.cursor));
  double previousTime = 0.0;
  for (std::int32_t key = 0; key < count; ++key) {
    const double time = NumberValue(ReadNumber(state));
    ReadNumber(state);
    // Baking and evaluation take the keys in time order: between keys out of order they go wrong.
    if (key > 0 && time < previousTime) {
      ReportOncePerLine(state, "curve-order",
                        "key times are not ascending: the curve is evaluated wrongly around them");
    }
    previousTime = time;
  }
  for (std::int32_t key = 0; key < count; ++key) {
    for (int tangentNumber = 0; tangentNumber < 4; ++tangentNumber) ReadNumber(state);
  }
}
