// The generated motions of a model that is not a humanoid (an animal, a mascot, an object): all
// of it moves together from its main root, breathing, hopping and turning, with the face's
// expressions where it has any.
#include "tools/nimbet_import/generated_actions.h"

namespace {

// The root joint with the most joints below it: the one that carries the model. -1 for a model
// without joints.
std::int32_t MainRoot(const Rig& rig) {
  std::vector<std::int32_t> rootOf(rig.joints.size());
  std::vector<std::int32_t> carried(rig.joints.size(), 0);
  std::int32_t main = -1;
  for (std::size_t index = 0; index < rig.joints.size(); ++index) {
    const std::int32_t parent = rig.joints[index].parent;
    // Parents come before their children, so the parent's root is already known.
    rootOf[index] = parent >= 0 && static_cast<std::size_t>(parent) < index
                        ? rootOf[static_cast<std::size_t>(parent)]
                        : static_cast<std::int32_t>(index);
    const std::int32_t root = rootOf[index];
    ++carried[static_cast<std::size_t>(root)];
    if (main < 0 || carried[static_cast<std::size_t>(root)] >
                        carried[static_cast<std::size_t>(main)]) {
      main = root;
    }
  }
  return main;
}

// A hop from `start`: crouch, stretch on the way up, squash on landing, settle.
void Hop(ActionKeys& keys, std::int32_t root, std::int32_t start, double height) {
  keys.Move(root, start + 5, {});
  keys.Squash(root, start + 5, 0.9, 1.05);
  keys.Squash(root, start + 9, 1.06, 0.97);
  keys.Move(root, start + 14, {0, height, 0});
  keys.Squash(root, start + 14, 1.0, 1.0);
  keys.Move(root, start + 22, {});
  keys.Squash(root, start + 22, 0.92, 1.04);
  keys.Squash(root, start + 28, 1.0, 1.0);
}

void Idle(std::int32_t root, ActionKeys& keys) {
  for (const std::int32_t breath : {30, 90}) keys.Squash(root, breath, 1.015, 0.995);
  keys.Squash(root, 60, 1.0, 1.0);
  keys.Turn(root, 40, Roll(2));
  keys.Turn(root, 80, Roll(-2));
  keys.Blink(70);
}

void Greeting(std::int32_t root, ActionKeys& keys) {
  Hop(keys, root, 3, 8);
  keys.Turn(root, 45, Yaw(20));
  keys.Turn(root, 60, Yaw(-20));
  keys.Turn(root, 75, {});
  keys.Hold(Expression::Happy, 10, 80, 1.0, 5);
  keys.Talk(40, 72);
}

void NewMail(std::int32_t root, ActionKeys& keys) {
  Hop(keys, root, 2, 7);
  Hop(keys, root, 30, 4);
  keys.Hold(Expression::Surprised, 4, 50, 1.0, 3);
  keys.Hold(keys.Vowel(Expression::Oh), 6, 24, 0.8, 3);
  keys.Blink(64);
}

// A look to one side (yaw toward the character's left when positive) and back.
void TurnAndBack(std::int32_t root, ActionKeys& keys, double yaw) {
  keys.Turn(root, 25, Yaw(yaw));
  keys.Turn(root, 55, Yaw(yaw));
  keys.Turn(root, 80, {});
  keys.Blink(40);
}

void TurnLeft(std::int32_t root, ActionKeys& keys) { TurnAndBack(root, keys, 60); }
void TurnRight(std::int32_t root, ActionKeys& keys) { TurnAndBack(root, keys, -60); }

void Spin(std::int32_t root, ActionKeys& keys) {
  keys.Squash(root, 6, 0.94, 1.03);
  keys.Squash(root, 14, 1.0, 1.0);
  keys.Spin(root, 10, 70, {0, 1, 0});
  keys.Squash(root, 74, 0.94, 1.03);
  keys.Squash(root, 82, 1.0, 1.0);
  keys.Hold(Expression::Happy, 12, 76, 0.8, 5);
}

void Bob(std::int32_t root, ActionKeys& keys) {
  for (const std::int32_t start : {8, 30}) {
    keys.Move(root, start, {});
    keys.Move(root, start + 8, {0, 3, 0});
    keys.Move(root, start + 16, {});
  }
  keys.Blink(52);
}

void Jump(std::int32_t root, ActionKeys& keys) {
  Hop(keys, root, 2, 10);
  keys.Hold(Expression::Surprised, 4, 30, 1.0, 3);
  keys.Blink(44);
}

void Talk(std::int32_t root, ActionKeys& keys) {
  keys.Talk(6, 108);
  keys.Turn(root, 30, Roll(2));
  keys.Turn(root, 70, Roll(-2));
  keys.Turn(root, 100, {});
  keys.Blink(58);
}

}  // namespace

std::vector<GeneratedAction> KeyGentleMotions(const Rig& rig, std::int32_t firstRandomId,
                                              MotionTimeline& timeline) {
  const std::int32_t root = MainRoot(rig);
  const auto with = [root](void (*motion)(std::int32_t, ActionKeys&)) {
    return [root, motion](ActionKeys& keys) { motion(root, keys); };
  };
  ActionList actions(rig, timeline, firstRandomId);
  actions.Add(Moment::Idle, "idle", 120, with(Idle));
  actions.Add(Moment::Greeting, "greeting", 90, with(Greeting));
  actions.Add(Moment::NewMail, "mail", 75, with(NewMail));
  actions.Add(Moment::TurnLeft, "turn_left", 90, with(TurnLeft));
  actions.Add(Moment::TurnRight, "turn_right", 90, with(TurnRight));
  actions.Add(Moment::Spin, "spin", 90, with(Spin));
  actions.Add(Moment::Bob, "bob", 60, with(Bob));
  for (const PickRegion& pick : rig.picks) {
    actions.Add(Moment::Jump, pick.action, 50, with(Jump), pick.mesh);
  }
  actions.Add(Moment::Talk, "talk", 120, with(Talk));
  return actions.Take();
}
