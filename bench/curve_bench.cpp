// The cost of baking one curve over a typical scene range, 0 to 1200, and of evaluating curves
// per frame, from a baked table and from the keys.
#include "maths/curve.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kKeyCount = 40;
constexpr int kLastFrame = 1200;

// Keys every 30 frames with values and tangents that vary, like a character's channel curve.
ANIM MakeCharacterCurve() {
  ANIM curve(kKeyCount);
  for (int key = 0; key < kKeyCount; ++key) {
    curve.keyTimes[key] = 30.0 * key + (key % 3) * 0.25;
    curve.keyValues[key] = (key % 7) * 12.5 - 40.0;
    curve.outAngles[key] = (key % 5) * 15.0 - 30.0;
  }
  return curve;
}

void BM_BakeCurve(benchmark::State& state) {
  ANIM curve = MakeCharacterCurve();
  for (auto _ : state) {
    curve.baked.clear();
    BakeCurve(curve, 0, kLastFrame);
    benchmark::DoNotOptimize(curve.baked.data());
  }
}
BENCHMARK(BM_BakeCurve);

// One evaluation per frame of the range, as the animation clock steps through it.
void EvaluateEveryFrame(benchmark::State& state, const ANIM& curve) {
  for (auto _ : state) {
    for (int frame = 0; frame <= kLastFrame; ++frame) {
      benchmark::DoNotOptimize(EvaluateCurve(curve, frame));
    }
  }
  state.SetItemsProcessed(state.iterations() * (kLastFrame + 1));
}

void BM_EvaluateBaked(benchmark::State& state) {
  ANIM curve = MakeCharacterCurve();
  BakeCurve(curve, 0, kLastFrame);
  EvaluateEveryFrame(state, curve);
}
BENCHMARK(BM_EvaluateBaked);

void BM_EvaluateFromKeys(benchmark::State& state) {
  EvaluateEveryFrame(state, MakeCharacterCurve());
}
BENCHMARK(BM_EvaluateFromKeys);

}  // namespace

BENCHMARK_MAIN();
