#include "anim/user_posing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "scene/scene_records.h"
#include "tests/unit/case_name.h"

namespace {

struct DragCase {
  std::string name;
  std::array<double, 6> limits;  // min x, max x, min y, max y, min z, max z
  std::array<double, 3> before;
  int dx;
  int dy;
  std::array<double, 3> after;
};

class Drag : public testing::TestWithParam<DragCase> {};

TEST_P(Drag, TurnsTheFreeAxesWithinTheirLimits) {
  const DragCase& test = GetParam();
  JOINT joint;
  joint.rotationLimits = test.limits;
  joint.currentRotation = test.before;
  DragRotate(joint, FreeDragAxes(joint), test.dx, test.dy);
  EXPECT_EQ(joint.currentRotation, test.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Drag,
    testing::Values(
        DragCase{"HeldAtTheMaximum", {-30, 30, 0, 0, 0, 0}, {0, 0, 0}, 50, 0, {30, 0, 0}},
        DragCase{"HeldAtTheMinimum", {-30, 30, 0, 0, 0, 0}, {-20, 0, 0}, -15, 0, {-30, 0, 0}},
        DragCase{"XAndZFree", {-90, 90, 0, 0, -90, 90}, {0, 0, 0}, 5, 7, {5, 0, 7}},
        DragCase{"OnlyYFreeTakesDx", {0, 0, -90, 90, 0, 0}, {0, 0, 0}, 5, 7, {0, 5, 0}},
        DragCase{"ThirdFreeAxisGetsNothing", {-90, 90, -90, 90, -90, 90}, {1, 2, 3}, 5, 7,
                 {6, 9, 3}},
        DragCase{"NoFreeAxis", {10, 10, 20, 20, 30, 30}, {10, 20, 30}, 5, 7, {10, 20, 30}},
        // Limits a file wrote the wrong way round: the minimum wins.
        DragCase{"MinimumAboveMaximum", {40, -40, 0, 0, 0, 0}, {0, 0, 0}, 5, 0, {40, 0, 0}},
        // A fixed axis is not clamped, even when the file set it outside its limits.
        DragCase{"FixedAxisLeftAlone", {-90, 90, 0, 0, 0, 0}, {0, 75, 0}, 5, 7, {5, 75, 0}}),
    CaseName<DragCase>);

}  // namespace
