#include "app/mouse_gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/case_name.h"

namespace {

struct Drag {
  int dx;
  int dy;
};

struct TurnCase {
  std::string name;
  std::vector<Drag> drags;
  float pitch;  // expected, from upright and facing the front
  float yaw;
};

class TurningByDrag : public testing::TestWithParam<TurnCase> {};

TEST_P(TurningByDrag, TurnsOneDegreePerPixelWithinThePitchLimit) {
  float pitch = 0.0f;
  float yaw = 0.0f;
  for (const Drag& drag : GetParam().drags) TurnByDrag(pitch, yaw, drag.dx, drag.dy);
  EXPECT_EQ(pitch, GetParam().pitch);
  EXPECT_EQ(yaw, GetParam().yaw);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TurningByDrag,
    testing::Values(TurnCase{"RightAndDown", {{10, 60}}, 45.0f, 10.0f},
                    TurnCase{"Up", {{0, -80}}, -45.0f, 0.0f},
                    // Held at the limit, the next drag back turns from the limit, not beyond it.
                    TurnCase{"BackFromTheLimit", {{0, 60}, {0, -5}}, 40.0f, 0.0f},
                    TurnCase{"YawHasNoLimit", {{300, 0}, {200, 0}}, 0.0f, 500.0f}),
    CaseName<TurnCase>);

constexpr std::uint32_t kDoubleClickTime = 500;

struct PressCase {
  std::string name;
  std::vector<std::uint32_t> presses;  // timer milliseconds
  std::vector<bool> doubleClicks;      // expected, one per press
};

class CaptionPresses : public testing::TestWithParam<PressCase> {};

TEST_P(CaptionPresses, PairIntoDoubleClicksOnlyOnce) {
  std::uint32_t last = GetParam().presses.front() - 100000;  // a press long ago
  std::vector<bool> doubleClicks;
  for (const std::uint32_t now : GetParam().presses) {
    const CaptionPress press = ClassifyCaptionPress(now, last, kDoubleClickTime);
    doubleClicks.push_back(press.doubleClick);
    last = press.stamp;
  }
  EXPECT_EQ(doubleClicks, GetParam().doubleClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptionPresses,
    testing::Values(PressCase{"TwoQuickPresses", {100000, 100200}, {false, true}},
                    PressCase{"TwoSlowPresses", {100000, 100500}, {false, false}},
                    PressCase{"AThirdQuickPressStartsAfresh", {100000, 100200, 100400, 100600},
                              {false, true, false, true}},
                    // The timer wraps after 49.7 days; a pair across the wrap still pairs.
                    PressCase{"AcrossTheWrap", {4294967200u, 100}, {false, true}}),
    CaseName<PressCase>);

}  // namespace
