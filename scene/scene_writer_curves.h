// Keyed curves as the scene writer puts them on a line, and the angles among them that the reader
// reads as radians and turns into degrees, which only some doubles survive. Shared only by the
// scene writer's files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ANIM;
struct MAYANODE;

namespace scene_writer {

class SceneText;

// The radian value, as text, that the reader turns into exactly `degrees`; none when no value
// does. The reader rounds the radians to a float and the degrees again, so neighbouring floats
// land one or two float steps of degrees apart and some degrees are never reached (1° is not).
// Where a value exists, the forward conversion finds it: its float neighbours never do better.
std::optional<std::string> RadiansText(double degrees);

// What a refusal says of an angle RadiansText finds no value for.
std::string UnstorableAngle(double degrees);

enum class CurveUnit { AsWritten, Degrees };

// Whether the key arrays have one length, which a curve line can hold.
bool CurveIsWhole(const ANIM& curve);

// " key: count, time and value per key, then four tangent numbers per key", of which the reader
// keeps the first and the third.
void WriteCurve(SceneText& out, std::string_view key, const ANIM* curve, CurveUnit unit);

// Translations and rotations every node kind has; scale curves only joints can hold.
void WriteChannelCurves(SceneText& out, const MAYANODE& node, bool withScale);

}  // namespace scene_writer
