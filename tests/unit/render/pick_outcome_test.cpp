/*
 * Tests ResolvePick, which acts on a picked mesh index under one of two request kinds. An action
 * request on a mesh whose picking name names an action returns that action and the mesh name, and
 * lets go of any dragged joint. A joint request selects the joint the mesh names, with its free
 * axes and a drag marker, but only when not playing. Every other outcome lets go of the joint.
 */
#include "render/pick_outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/render_state.h"
#include "tests/unit/case_name.h"

namespace {

// Two pick meshes: a head whose picking name is an action, and an arm whose picking name is a
// joint that turns about Y and Z only.
constexpr std::int32_t kHead = 0;
constexpr std::int32_t kArm = 1;
constexpr std::int32_t kPatAction = 7;

void AddPickMesh(CharacterModel& model, const std::string& name, const std::string& pickingName) {
  auto mesh = std::make_unique<MESH>();
  mesh->name = name;
  mesh->pickingName = pickingName;
  // Pick meshes are hidden, like the meshes the pick pass draws.
  mesh->visible = false;
  model.AddMesh(std::move(mesh));
}

struct PickFixture {
  PickFixture() {
    AddPickMesh(render.model, "pick_head", "Pat");
    AddPickMesh(render.model, "pick_arm", "arm");
    auto joint = std::make_unique<JOINT>();
    joint->name = "arm";
    // The limit pairs (0, 0), (-30, 30) and (-90, 0) leave X without range, giving the expected
    // axes {false, true, true}.
    joint->rotationLimits = {0, 0, -30, 30, -90, 0};
    arm = joint.get();
    render.model.AddJoint(std::move(joint));
    // The action's name matches the head's picking name, which is what the action cases resolve
    // through.
    render.sequencer.actions[kPatAction].name = "Pat";
    render.sequencer.actions[kPatAction].lastFrame = 40;
  }
  RenderState render;
  JOINT* arm = nullptr;
};

struct PickCase {
  std::string name;
  std::int32_t hit;
  std::int32_t request;
  bool playing;
  bool armSelectedBefore;
  // The action index ResolvePick should return, or nullopt when it should return nothing.
  std::optional<std::int32_t> action;  // expected
  bool armSelectedAfter;
  // 0 means no marker, and a selected arm shows kArm + 1, the picked mesh index plus one.
  std::int32_t markerAfter;
};

class PickOutcome : public testing::TestWithParam<PickCase> {};

TEST_P(PickOutcome, StartsAnActionOrSelectsAJoint) {
  const PickCase& test = GetParam();
  PickFixture fixture;
  RenderState& render = fixture.render;
  render.options.playing = test.playing;
  if (test.armSelectedBefore) {
    render.dragJoint = fixture.arm;
    render.dragAxes = {false, true, true};
    // Prepares a selection so that the cases can check whether it is cleared or kept.
    render.options.dragMarker = kArm + 1;
  }
  const std::optional<ActionPick> pick = ResolvePick(render, test.hit, test.request);
  ASSERT_EQ(pick.has_value(), test.action.has_value());
  if (pick) {
    EXPECT_EQ(pick->action, *test.action);
    EXPECT_EQ(pick->meshName, "pick_head");
  }
  EXPECT_EQ(render.dragJoint, test.armSelectedAfter ? fixture.arm : nullptr);
  EXPECT_EQ(render.options.dragMarker, test.markerAfter);
  if (test.armSelectedAfter) {
    EXPECT_EQ(render.dragAxes, (std::array<bool, 3>{false, true, true}));
  }
}

constexpr std::int32_t kAction = kActionPickRequest;
constexpr std::int32_t kJoint = kJointPickRequest;

INSTANTIATE_TEST_SUITE_P(
    Table, PickOutcome,
    testing::Values(
        PickCase{"ActionPickNamesTheAction", kHead, kAction, true, false, kPatAction, false, 0},
        PickCase{"ActionPickLetsGoOfTheJoint", kHead, kAction, false, true, kPatAction, false, 0},
        PickCase{"ActionPickOnAMeshNamingNoAction", kArm, kAction, true, false, std::nullopt,
                 false, 0},
        PickCase{"ActionPickOnNothing", -1, kAction, true, false, std::nullopt, false, 0},
        PickCase{"JointPickWhileHeld", kArm, kJoint, false, false, std::nullopt, true, kArm + 1},
        PickCase{"JointPickWhilePlaying", kArm, kJoint, true, true, std::nullopt, false, 0},
        PickCase{"JointPickOnNothing", -1, kJoint, false, true, std::nullopt, false, 0},
        // A mesh that names no joint lets go of the joint, but the marker stays as it was.
        PickCase{"JointPickOnAMeshNamingNoJoint", kHead, kJoint, false, true, std::nullopt, false,
                 kArm + 1},
        PickCase{"JointPickOnAMeshNamingNoJointWithNoneSelected", kHead, kJoint, false, false,
                 std::nullopt, false, 0}),
    CaseName<PickCase>);

}  // namespace
