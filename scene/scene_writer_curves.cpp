/*
 * Turns curves into single attribute lines and refuses, through SceneText, whatever a line cannot
 * hold. WriteChannelCurves hands each node curve to WriteCurve. WriteCurve checks that the four
 * key arrays agree, then writes each key's time and value. For a rotation it replaces the degree
 * value with the radian text that RadiansText has shown reads back exactly. The tangent numbers
 * follow, each padded with a 0. A refused curve emits nothing, and the calls that follow go on
 * into the same SceneText, which WriteScene checks with failed() at the end.
 */
#include "scene/scene_writer_curves.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "maths/angles.h"
#include "maths/curve.h"
#include "scene/scene_records.h"
#include "scene/scene_writer_text.h"

namespace scene_writer {

// Narrows the radians to a float, formats that float, parses the text back and converts it to
// degrees again. Only an exact match with the input is accepted, so a value that some rounding
// step moves is refused rather than written. Non-finite input is rejected before any formatting.
std::optional<std::string> RadiansText(double degrees) {
  if (!std::isfinite(degrees)) return std::nullopt;
  std::string text = FormatFloat(static_cast<float>(DegreesToRadians(degrees)));
  // Parsing the formatted text, rather than reusing the float, checks what the written digits
  // themselves give.
  if (RadiansToDegrees(std::strtod(text.c_str(), nullptr)) != degrees) return std::nullopt;
  return text;
}

// The figure in brackets comes from the conversion pair in double precision, not from the float
// path that RadiansText tries.
std::string UnstorableAngle(double degrees) {
  if (!std::isfinite(degrees)) return "a number that is not finite";
  return FormatDouble(degrees) + " degrees, which no radian value reads back as (" +
         FormatDouble(RadiansToDegrees(DegreesToRadians(degrees))) + " can be stored)";
}

// A key count above the int32 maximum also counts as not whole, so it gets the same refusal as
// arrays of unequal length.
bool CurveIsWhole(const ANIM& curve) {
  const std::size_t count = curve.keyTimes.size();
  return curve.keyValues.size() == count && curve.inAngles.size() == count &&
         curve.outAngles.size() == count &&
         count <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// A null curve means no line. For two keys at times 1 and 10 with values 0 and 5, the numbers
// after the key read "2 1 0 10 5 in0 0 out0 0 in1 0 out1 0".
void WriteCurve(SceneText& out, std::string_view key, const ANIM* curve, CurveUnit unit) {
  if (curve == nullptr) return;
  if (!CurveIsWhole(*curve)) {
    out.Refuse("the \"" + std::string(key) + "\" curve has key arrays of different lengths");
    return;
  }
  Line line(AttributeKey(key));
  line.Integer(static_cast<std::int64_t>(curve->keyTimes.size()));
  for (std::size_t i = 0; i < curve->keyTimes.size(); ++i) {
    line.Number(curve->keyTimes[i]);
    if (unit == CurveUnit::AsWritten) {
      line.Number(curve->keyValues[i]);
      continue;
    }
    const std::optional<std::string> radians = RadiansText(curve->keyValues[i]);
    if (!radians) {
      out.Refuse("the \"" + std::string(key) + "\" curve's key " + std::to_string(i) + " holds " +
                 UnstorableAngle(curve->keyValues[i]));
      // Returning before Emit means one unstorable key drops the whole line, not just that key.
      return;
    }
    line.Word(*radians);
  }
  for (std::size_t i = 0; i < curve->keyTimes.size(); ++i) {
    // The padded zeros fill the second and fourth tangent numbers, which the reader drops.
    line.Number(curve->inAngles[i]).Word("0").Number(curve->outAngles[i]).Word("0");
  }
  out.Emit(line);
}

void WriteChannelCurves(SceneText& out, const MAYANODE& node, bool withScale) {
  WriteCurve(out, "translateX:", node.translateX.get(), CurveUnit::AsWritten);
  WriteCurve(out, "translateY:", node.translateY.get(), CurveUnit::AsWritten);
  WriteCurve(out, "translateZ:", node.translateZ.get(), CurveUnit::AsWritten);
  // Rotation curves hold degrees, so these three take the radian round trip; translations and
  // scales are written exactly as stored.
  WriteCurve(out, "rotateX:", node.rotateX.get(), CurveUnit::Degrees);
  WriteCurve(out, "rotateY:", node.rotateY.get(), CurveUnit::Degrees);
  WriteCurve(out, "rotateZ:", node.rotateZ.get(), CurveUnit::Degrees);
  if (withScale) {
    WriteCurve(out, "scaleX:", node.scaleX.get(), CurveUnit::AsWritten);
    WriteCurve(out, "scaleY:", node.scaleY.get(), CurveUnit::AsWritten);
    WriteCurve(out, "scaleZ:", node.scaleZ.get(), CurveUnit::AsWritten);
  } else if (node.scaleX || node.scaleY || node.scaleZ) {
    out.Refuse("has a scale curve, which only joints can hold");
  }
}

}  // namespace scene_writer
