#include "maths/curve.h"

#include "maths/angles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

ANIM::ANIM(int keyCount) {
  const std::size_t count = keyCount > 0 ? static_cast<std::size_t>(keyCount) : 0;
  keyTimes.assign(count, 0.0);
  keyValues.assign(count, 0.0);
  inAngles.assign(count, 0.0);
  outAngles.assign(count, 0.0);
}

std::unique_ptr<ANIM> OneKeyCurve(double value) {
  auto curve = std::make_unique<ANIM>(1);
  curve->keyTimes[0] = 1.0;
  curve->keyValues[0] = value;
  return curve;
}

namespace {

// Twenty samples per frame of segment length, with the window below, hit every integer frame of
// a segment whose tangents lie within ±90°: the time coordinate then never advances more than
// 0.075 frames from one sample to the next.
constexpr std::int64_t kSamplesPerFrame = 20;
// The float 0.1, a little above 0.1: a sample exactly a tenth from a frame still counts.
constexpr double kNearFrame = static_cast<double>(0.1f);

// Keys come from files anyone can write, and key times far apart ask for billions of samples.
// A curve whose keys ascend within the table takes at most 21 samples per table frame; one bake
// may take eight times twenty. Past that the remaining segments write nothing, which only a curve
// made to stall the program notices. Tied to the table's size rather than fixed, the budget keeps
// the sampling work of a whole scene proportional to the table memory it asks for, which the
// caller bounds anyway.
constexpr std::int64_t kSampleBudgetPerTableFrame = 8 * kSamplesPerFrame;

// Key times may be NaN, infinite or beyond the int range, where a cast is undefined behaviour.
// Out-of-range times saturate, so a key a billion years away still lies after every frame; NaN
// takes the lowest frame, as the x86 conversion instruction makes of it too.
int TruncateToFrame(double time) {
  constexpr int kLowest = std::numeric_limits<int>::min();
  constexpr int kHighest = std::numeric_limits<int>::max();
  if (std::isnan(time) || time <= kLowest) return kLowest;
  if (time >= kHighest) return kHighest;
  return static_cast<int>(time);
}

// A curve built by hand may have arrays of different lengths; a key needs a time and a value.
std::size_t KeyCount(const ANIM& curve) {
  return std::min(curve.keyTimes.size(), curve.keyValues.size());
}

double OutAngle(const ANIM& curve, std::size_t key) {
  return key < curve.outAngles.size() ? curve.outAngles[key] : 0.0;
}

void WriteFrame(std::vector<double>& table, std::int64_t frame, double value) {
  if (frame >= 0 && frame < static_cast<std::int64_t>(table.size())) {
    table[static_cast<std::size_t>(frame)] = value;
  }
}

// Frames from `first` to the end of the table.
void FillFrom(std::vector<double>& table, std::int64_t first, double value) {
  for (std::int64_t frame = std::max<std::int64_t>(first, 0);
       frame < static_cast<std::int64_t>(table.size()); ++frame) {
    table[static_cast<std::size_t>(frame)] = value;
  }
}

struct CurvePoint {
  double time;
  double value;
};

// One key segment as a cubic Bézier in the (time, value) plane, sampled at u = j / sampleCount.
struct BezierSegment {
  CurvePoint p0, p1, p2, p3;
  std::int64_t sampleCount;

  CurvePoint Sample(std::int64_t j) const {
    const double u = static_cast<double>(j) / static_cast<double>(sampleCount);
    const double s = 1.0 - u;
    const double w0 = s * s * s;
    const double w1 = 3.0 * u * s * s;
    const double w2 = 3.0 * u * u * s;
    const double w3 = u * u * u;
    return {w0 * p0.time + w1 * p1.time + w2 * p2.time + w3 * p3.time,
            w0 * p0.value + w1 * p1.value + w2 * p2.value + w3 * p3.value};
  }

  // Time control points in order make the time coordinate rise monotonically with u. That holds
  // for tangents within ±90°, short of the right angle itself: converted with the float π, an
  // angle within a hair of ±90° lands just past it, with a cosine just below 0.
  bool TimeRisesMonotonically() const {
    return p0.time <= p1.time && p1.time <= p2.time && p2.time <= p3.time;
  }
};

// The first sample worth visiting. A sample can write only from time −0.1 on, and can stop the
// segment only from the table's end on; so while the time rises monotonically, every sample
// before the first one at time ≥ −1 does neither, and a binary search over the same sample
// formula skips them exactly. Rounding makes the computed times wobble by far less than the
// remaining 0.9 frames of margin. Any other curve is sampled from its start.
std::int64_t FirstSampleNearTable(const BezierSegment& segment) {
  if (!segment.TimeRisesMonotonically()) return 0;
  constexpr double kBeforeTable = -1.0;
  if (segment.p3.time < kBeforeTable) return segment.sampleCount + 1;  // the whole segment
  std::int64_t low = 0;
  std::int64_t high = segment.sampleCount;  // its time, p3's, is known to be at least −1
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (segment.Sample(middle).time >= kBeforeTable) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

void BakeSegment(const ANIM& curve, std::size_t key, std::vector<double>& table,
                 std::int64_t& samplesLeft) {
  // Integer frames in 64 bits: two saturated key times are 2^32 frames apart.
  const std::int64_t startFrame = TruncateToFrame(curve.keyTimes[key]);
  const std::int64_t endFrame = TruncateToFrame(curve.keyTimes[key + 1]);
  const double startValue = curve.keyValues[key];
  const double endValue = curve.keyValues[key + 1];

  // Adjacent frames leave no frame in between to sample.
  if (endFrame == startFrame + 1) {
    WriteFrame(table, startFrame, startValue);
    WriteFrame(table, endFrame, endValue);
    return;
  }
  if (endFrame <= startFrame) return;  // no forward step in whole frames, nothing to sample

  const double startAngle = DegreesToRadians(OutAngle(curve, key));
  const double endAngle = DegreesToRadians(OutAngle(curve, key + 1));
  const double handle = static_cast<double>(endFrame - startFrame) / 3.0;
  const BezierSegment segment{
      {static_cast<double>(startFrame), startValue},
      {static_cast<double>(startFrame) + handle * std::cos(startAngle),
       startValue + handle * std::sin(startAngle)},
      {static_cast<double>(endFrame) - handle * std::cos(endAngle),
       endValue - handle * std::sin(endAngle)},
      {static_cast<double>(endFrame), endValue},
      kSamplesPerFrame * (endFrame - startFrame)};
  // A NaN or infinite tangent makes the time of every sample NaN (0 × NaN included), so no
  // sample could land on a frame.
  if (!std::isfinite(segment.p1.time) || !std::isfinite(segment.p2.time)) return;

  const auto tableSize = static_cast<std::int64_t>(table.size());
  for (std::int64_t j = FirstSampleNearTable(segment); j <= segment.sampleCount; ++j) {
    if (samplesLeft == 0) return;
    --samplesLeft;
    const CurvePoint point = segment.Sample(j);
    const std::int64_t frame = TruncateToFrame(point.time + 0.5);
    if (frame >= tableSize) return;
    if (frame < 0) continue;
    if (std::fabs(point.time - static_cast<double>(frame)) < kNearFrame) {
      table[static_cast<std::size_t>(frame)] = point.value;
    }
  }
}

}  // namespace

double EvaluateCurve(const ANIM& curve, int frame) {
  // Taken as unsigned, a negative frame lies past the end of any table.
  const auto tableIndex = static_cast<std::size_t>(static_cast<unsigned>(frame));
  if (tableIndex < curve.baked.size()) return curve.baked[tableIndex];

  const std::size_t keyCount = KeyCount(curve);
  if (keyCount == 0) return 0.0;

  constexpr std::size_t kNoKey = std::numeric_limits<std::size_t>::max();
  std::size_t before = kNoKey;  // the last key at or before the frame
  std::size_t after = kNoKey;   // the first key at or after it
  for (std::size_t key = 0; key < keyCount; ++key) {
    const int keyFrame = TruncateToFrame(curve.keyTimes[key]);
    if (keyFrame <= frame) before = key;
    if (keyFrame >= frame && after == kNoKey) after = key;
  }
  if (before == kNoKey) return curve.keyValues[0];
  if (after == kNoKey || after == before) return curve.keyValues[before];

  const double timeBefore = curve.keyTimes[before];
  const double valueBefore = curve.keyValues[before];
  const double span = curve.keyTimes[after] - timeBefore;
  // Two keys at one time (a step) would divide 0 by 0, and an infinite key time infinity by
  // infinity. Instead of a NaN the key before holds: for a step that is the later key, as in a
  // baked table.
  if (span == 0.0 || !std::isfinite(span)) return valueBefore;
  return valueBefore + (curve.keyValues[after] - valueBefore) * (frame - timeBefore) / span;
}

void BakeCurve(ANIM& curve, int firstFrame, int lastFrame) {
  std::vector<double>& table = curve.baked;
  // A negative last frame leaves no frame to bake: the table is emptied rather than kept, so
  // that a table baked earlier for another range is never taken for this one, and evaluation
  // falls back on the keys.
  table.resize(lastFrame < 0 ? 0 : static_cast<std::size_t>(lastFrame) + 1);

  const std::size_t keyCount = KeyCount(curve);
  if (keyCount <= 1) {
    const double value = keyCount == 0 ? 0.0 : curve.keyValues[0];
    FillFrom(table, firstFrame, value);
    return;
  }

  std::int64_t samplesLeft = kSampleBudgetPerTableFrame * static_cast<std::int64_t>(table.size());
  for (std::size_t key = 0; key + 1 < keyCount; ++key) {
    BakeSegment(curve, key, table, samplesLeft);
  }

  const double firstTime = curve.keyTimes[0];
  for (std::size_t frame = 0; frame < table.size() && static_cast<double>(frame) < firstTime;
       ++frame) {
    table[frame] = curve.keyValues[0];
  }
  FillFrom(table, TruncateToFrame(curve.keyTimes[keyCount - 1]), curve.keyValues[keyCount - 1]);
}
