// Curves and a two-joint skeleton for the pose and deformation tests, built in code so that every
// expected position can be worked out by hand.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "maths/curve.h"
#include "scene/scene_records.h"

// Unbaked keys, so the curve is linear between them and holds its end values outside.
inline std::unique_ptr<ANIM> Keys(std::initializer_list<std::pair<double, double>> frameValues) {
  auto curve = std::make_unique<ANIM>(static_cast<int>(frameValues.size()));
  int key = 0;
  for (const auto& [frame, value] : frameValues) {
    curve->keyTimes[key] = frame;
    curve->keyValues[key] = value;
    ++key;
  }
  return curve;
}

inline std::unique_ptr<ANIM> Constant(double value) { return Keys({{0.0, value}}); }

// A hip at the origin and a knee 2 units along X from it. The knee turns about Z from 0° at frame
// 0 (the bind frame) to 90° at frame 10, which carries the point (3, 0, 0) to (2, 1, 0).
constexpr int kBindFrame = 0;
constexpr int kKneeBentFrame = 10;
constexpr int kHip = 0;
constexpr int kKnee = 1;

inline std::vector<std::unique_ptr<JOINT>> HipAndKnee() {
  std::vector<std::unique_ptr<JOINT>> joints;
  joints.push_back(std::make_unique<JOINT>());
  joints.back()->name = "hip";
  joints.push_back(std::make_unique<JOINT>());
  JOINT& knee = *joints.back();
  knee.name = "knee";
  knee.parent = kHip;
  knee.translateX = Constant(2.0);
  knee.rotateZ = Keys({{kBindFrame, 0.0}, {kKneeBentFrame, 90.0}});
  return joints;
}
