#include <algorithm>
#include <memory>

#include "maths/angles.h"
#include "scene/scene_lexer.h"
#include "scene/scene_reader_state.h"

std::unique_ptr<ANIM> ReadCurve(const char*& cursor, CurveValues conversion) {
  // A line claiming more keys than it has numbers reads the missing ones as 0; the claim is held
  // to the words the line has, so a huge count cannot make a huge curve.
  const std::int32_t count = std::min(NextInt(cursor), CountWords(cursor));
  auto curve = std::make_unique<ANIM>(count);
  for (std::int32_t key = 0; key < count; ++key) {
    curve->keyTimes[key] = NextNumber(cursor);
    const double value = NextNumber(cursor);
    switch (conversion) {
      case CurveValues::AsWritten: curve->keyValues[key] = value; break;
      case CurveValues::RadiansToDegrees: curve->keyValues[key] = RadiansToDegrees(value); break;
      case CurveValues::Complement: curve->keyValues[key] = 1.0 - value; break;
    }
  }
  for (std::int32_t key = 0; key < count; ++key) {
    curve->inAngles[key] = NextNumber(cursor);
    NextNumber(cursor);
    curve->outAngles[key] = NextNumber(cursor);
    NextNumber(cursor);
  }
  return curve;
}
