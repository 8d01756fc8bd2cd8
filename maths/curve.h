// A keyed animation curve: key times in frames, values, tangent angles, and the per-frame table
// that baking fills. Evaluation always happens at an integer frame, (int)(frame time + 0.5).
#pragma once

#include <memory>
#include <vector>

struct ANIM {
  ANIM() = default;
  explicit ANIM(int keyCount);  // keyCount zeros in each of the four key arrays, none if ≤ 0

  std::vector<double> keyTimes;   // frames, expected ascending
  std::vector<double> keyValues;
  std::vector<double> inAngles;   // degrees; kept, never used
  std::vector<double> outAngles;  // degrees; the tangents of both ends of a baked segment
  std::vector<double> baked;      // one value per frame 0..last once baked, else empty

  bool operator==(const ANIM&) const = default;
};

// The baked value where the table covers the frame, otherwise linear between the keys around it.
// Two keys at one time, which would divide 0 by 0, give the later key's value.
double EvaluateCurve(const ANIM& curve, int frame);

// Samples each key segment as a cubic Bézier into `baked`, sized lastFrame + 1, and fills before
// the first key and after the last one up to lastFrame. A negative lastFrame empties `baked`.
// The table's size is the caller's to bound; the keys may hold anything (NaN, infinities, times
// billions of frames apart) and the sampling stays bounded.
void BakeCurve(ANIM& curve, int firstFrame, int lastFrame);

// A curve holding one value: a single key at frame 1, as a file writes a value that never
// changes.
std::unique_ptr<ANIM> OneKeyCurve(double value);
