// A humanoid's generated motions: the idle with breathing, swaying and blinking, the greeting's
// wave, the new-mail start, random actions, reactions to a click on each part of the body, and
// talking. Poses are written in the character's space (facing +z, its left toward +x) and arms
// are aimed at directions, so that they read the same on a rig in a T-pose, an A-pose or with
// its arms down, whatever its joints' axes. Every action starts and ends with the arms hanging
// relaxed by the body, so that a rig made in a T-pose does not stand in one.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/nimbet_import/generated_actions.h"
#include "tools/nimbet_import/rotation.h"

namespace {

constexpr double kLeft = 1.0;  // the character's left lies toward +x, its right toward -x
constexpr double kRight = -1.0;
constexpr double kBothSides[] = {kLeft, kRight};

// Where an upper arm and a forearm point: `raise` degrees up and out to the side from hanging
// straight down (90 is level with the shoulder, 180 straight up), and `forward` degrees toward
// the front. Arms never swing inward, so a hand never passes through the body.
struct ArmPose {
  double raise = 0.0;
  double forward = 0.0;
  double elbowRaise = 0.0;
  double elbowForward = 0.0;
};

Vec3 ArmDirection(double side, double raise, double forward) {
  const double r = raise * std::numbers::pi / 180.0;
  const double f = forward * std::numbers::pi / 180.0;
  return {side * std::sin(r) * std::cos(f), -std::cos(r) * std::cos(f), std::sin(f)};
}

// Arms hanging loose, a little out from the hips, the forearms a little forward.
constexpr ArmPose kRelaxed{.raise = 14, .forward = 4, .elbowRaise = 10, .elbowForward = 18};

// A limb on `side` swung up and outward about the character's forward axis.
Quaternion Lift(double side, double degrees) { return Roll(side * degrees); }

// The turns of an arm's joints that give it a pose.
struct ArmTurns {
  Quaternion shoulder, upper, lower;
};

class Body {
 public:
  explicit Body(const Rig& rig) : rig_(rig) {}

  std::int32_t operator[](HumanBone bone) const {
    return rig_.human[static_cast<std::size_t>(bone)];
  }
  // The part of the trunk that rises with a breath; none for a rig with only a spine.
  std::int32_t Chest() const {
    const std::int32_t upper = (*this)[HumanBone::UpperChest];
    return upper >= 0 ? upper : (*this)[HumanBone::Chest];
  }

  void PoseArm(ActionKeys& keys, double side, std::int32_t frame, const ArmPose& pose) const {
    const Arm arm = ArmOf(side);
    const ArmTurns turns = TurnsFor(side, pose);
    keys.Turn(arm.shoulder, frame, turns.shoulder);
    keys.Turn(arm.upper, frame, turns.upper);
    keys.Turn(arm.lower, frame, turns.lower);
  }

  void RelaxArm(ActionKeys& keys, double side, std::int32_t frame) const {
    PoseArm(keys, side, frame, kRelaxed);
  }

  // The relaxed upper arm swung `degrees` further out.
  void LiftRelaxedArm(ActionKeys& keys, double side, std::int32_t frame, double degrees) const {
    keys.Turn(ArmOf(side).upper, frame,
              Multiply(Lift(side, degrees), TurnsFor(side, kRelaxed).upper));
  }

  // Both arms in `pose` from `from` to `to`, relaxed again at `down`.
  void HoldArms(ActionKeys& keys, const ArmPose& pose, std::int32_t from, std::int32_t to,
                std::int32_t down) const {
    for (const double side : kBothSides) {
      PoseArm(keys, side, from, pose);
      PoseArm(keys, side, to, pose);
      RelaxArm(keys, side, down);
    }
  }

  // Both shoulders shrugged; a rig without shoulder bones lifts its upper arms a little.
  void Shrug(ActionKeys& keys, std::int32_t frame, double degrees) const {
    for (const double side : kBothSides) {
      const Arm arm = ArmOf(side);
      if (arm.shoulder >= 0) {
        keys.Turn(arm.shoulder, frame, Lift(side, degrees));
      } else {
        LiftRelaxedArm(keys, side, frame, degrees / 2);
      }
    }
  }

  // One leg lifted, the knee bent by `bend` and the foot kept level.
  void LiftLeg(ActionKeys& keys, double side, std::int32_t frame, double bend) const {
    const bool left = side == kLeft;
    keys.Turn((*this)[left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg], frame,
              Pitch(-bend / 2));
    keys.Turn((*this)[left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg], frame,
              Pitch(bend));
    keys.Turn((*this)[left ? HumanBone::LeftFoot : HumanBone::RightFoot], frame, Pitch(-bend / 2));
  }

 private:
  struct Arm {
    std::int32_t shoulder, upper, lower, hand;
  };

  Arm ArmOf(double side) const {
    if (side == kLeft) {
      return {(*this)[HumanBone::LeftShoulder], (*this)[HumanBone::LeftUpperArm],
              (*this)[HumanBone::LeftLowerArm], (*this)[HumanBone::LeftHand]};
    }
    return {(*this)[HumanBone::RightShoulder], (*this)[HumanBone::RightUpperArm],
            (*this)[HumanBone::RightLowerArm], (*this)[HumanBone::RightHand]};
  }

  ArmTurns TurnsFor(double side, const ArmPose& pose) const {
    const Arm arm = ArmOf(side);
    ArmTurns turns;
    // A hand raised above the shoulder takes the shoulder up with it.
    turns.shoulder = Lift(side, std::clamp((pose.raise - 90.0) / 4.0, 0.0, 12.0));
    // Each turn rides on its parents': aim each bone from where their turns leave it.
    Quaternion carried = arm.shoulder >= 0 ? turns.shoulder : Quaternion{};
    const auto aim = [&](std::int32_t joint, std::int32_t child, const Vec3& direction) {
      if (joint < 0 || child < 0) return Quaternion{};
      const Quaternion turn =
          RotationBetween(RestDirection(joint, child), Rotate(Conjugate(carried), direction));
      carried = Multiply(carried, turn);
      return turn;
    };
    turns.upper = aim(arm.upper, arm.lower, ArmDirection(side, pose.raise, pose.forward));
    turns.lower = aim(arm.lower, arm.hand, ArmDirection(side, pose.elbowRaise, pose.elbowForward));
    return turns;
  }

  Vec3 RestDirection(std::int32_t joint, std::int32_t child) const {
    return rig_.joints[static_cast<std::size_t>(child)].worldPosition -
           rig_.joints[static_cast<std::size_t>(joint)].worldPosition;
  }

  const Rig& rig_;
};

// One arm up and out, its hand waving from side to side `beats` times, a beat every nine frames;
// the frame where the arm has come down again.
std::int32_t WaveArm(const Body& body, ActionKeys& keys, double side, std::int32_t up,
                     std::int32_t beats) {
  const ArmPose raised{.raise = 130, .forward = 10, .elbowRaise = 160, .elbowForward = 10};
  body.PoseArm(keys, side, up, raised);
  for (std::int32_t beat = 0; beat < beats; ++beat) {
    ArmPose waving = raised;
    waving.elbowRaise = beat % 2 == 0 ? 178 : 138;
    body.PoseArm(keys, side, up + 8 + beat * 9, waving);
  }
  const std::int32_t lastBeat = up + 8 + beats * 9;
  body.PoseArm(keys, side, lastBeat, raised);
  const std::int32_t down = lastBeat + 18;
  body.RelaxArm(keys, side, down);
  return down;
}

void Idle(const Body& body, ActionKeys& keys) {
  for (const std::int32_t breath : {30, 90}) {
    keys.Turn(body.Chest(), breath, Pitch(-1.5));
    body.Shrug(keys, breath, 1.5);
  }
  keys.Turn(body.Chest(), 60, {});
  body.Shrug(keys, 60, 0.0);
  keys.Turn(body[HumanBone::Spine], 40, Roll(1.2));
  keys.Turn(body[HumanBone::Spine], 80, Roll(-1.2));
  keys.Turn(body[HumanBone::Head], 25, Roll(-3));
  keys.Turn(body[HumanBone::Head], 60, Yaw(4));
  keys.Turn(body[HumanBone::Head], 95, Roll(3));
  keys.Blink(48);
  keys.Blink(104);
}

void Greeting(const Body& body, ActionKeys& keys) {
  keys.Move(body[HumanBone::Hips], 4, {});
  keys.Move(body[HumanBone::Hips], 10, {0, 2, 0});
  keys.Move(body[HumanBone::Hips], 16, {});
  WaveArm(body, keys, kRight, 16, 6);
  keys.Turn(body[HumanBone::Spine], 20, Roll(-2));
  keys.Turn(body[HumanBone::Spine], 80, Roll(-2));
  keys.Turn(body[HumanBone::Spine], 100, {});
  keys.Turn(body[HumanBone::Head], 20, Turns(-4, 0, 6));
  keys.Turn(body[HumanBone::Head], 80, Turns(-4, 0, 6));
  keys.Turn(body[HumanBone::Head], 100, {});
  keys.Hold(Expression::Happy, 12, 96, 1.0, 6);
  keys.Talk(22, 70);
  keys.Blink(106);
}

void NewMail(const Body& body, ActionKeys& keys) {
  keys.Move(body[HumanBone::Hips], 4, {});
  keys.Move(body[HumanBone::Hips], 10, {0, 6, 0});
  keys.Move(body[HumanBone::Hips], 17, {});
  const ArmPose up{.raise = 150, .forward = 15, .elbowRaise = 165, .elbowForward = 20};
  const ArmPose wondering{.raise = 35, .forward = 30, .elbowRaise = 40, .elbowForward = 75};
  for (const double side : kBothSides) {
    body.PoseArm(keys, side, 16, up);
    body.PoseArm(keys, side, 40, up);
    body.PoseArm(keys, side, 58, wondering);
    body.PoseArm(keys, side, 72, wondering);
    body.RelaxArm(keys, side, 86);
  }
  keys.Turn(body[HumanBone::Head], 10, Pitch(-8));
  keys.Turn(body[HumanBone::Head], 40, Pitch(-4));
  keys.Turn(body[HumanBone::Head], 55, Roll(6));
  keys.Turn(body[HumanBone::Head], 72, Roll(6));
  keys.Turn(body[HumanBone::Head], 86, {});
  keys.Hold(Expression::Surprised, 6, 50, 1.0, 3);
  keys.Hold(keys.Vowel(Expression::Oh), 6, 24, 0.8, 3);
  keys.Blink(78);
}

void Nod(const Body& body, ActionKeys& keys) {
  for (const std::int32_t down : {12, 32}) {
    keys.Turn(body[HumanBone::Head], down, Pitch(14));
    keys.Turn(body[HumanBone::Head], down + 10, {});
    keys.Turn(body.Chest(), down, Pitch(3));
    keys.Turn(body.Chest(), down + 10, {});
    keys.Blink(down + 1, 2);
  }
  keys.Hold(Expression::Happy, 8, 48, 0.5, 5);
}

void LookAround(const Body& body, ActionKeys& keys) {
  const std::pair<std::int32_t, double> looks[] = {{20, 35}, {42, 35}, {64, -35}, {86, -35},
                                                   {106, 0}};
  for (const auto& [frame, yaw] : looks) {
    const double roll = yaw > 0 ? 4 : yaw < 0 ? -4 : 0;
    keys.Turn(body[HumanBone::Head], frame, Turns(yaw == 0 ? 0 : -5, yaw, roll));
    keys.Turn(body.Chest(), frame, Yaw(yaw / 4));
  }
  keys.Blink(53);
  keys.Blink(96);
}

void Stretch(const Body& body, ActionKeys& keys) {
  const ArmPose high{.raise = 165, .forward = 10, .elbowRaise = 172, .elbowForward = 10};
  body.HoldArms(keys, high, 30, 60, 86);
  for (const std::int32_t frame : {30, 60}) {
    keys.Turn(body[HumanBone::Spine], frame, Pitch(-6));
    keys.Turn(body.Chest(), frame, Pitch(-4));
    keys.Turn(body[HumanBone::Head], frame, Pitch(-10));
  }
  keys.Turn(body[HumanBone::Spine], 86, {});
  keys.Turn(body.Chest(), 86, {});
  keys.Turn(body[HumanBone::Head], 86, {});
  keys.Hold(Expression::Blink, 28, 62, 1.0, 4);
  keys.Hold(Expression::Aa, 32, 56, 0.6, 6);
}

void Bow(const Body& body, ActionKeys& keys) {
  const ArmPose polite{.raise = 12, .forward = 15, .elbowRaise = 8, .elbowForward = 35};
  for (const std::int32_t frame : {25, 55}) {
    keys.Turn(body[HumanBone::Spine], frame, Pitch(20));
    keys.Turn(body.Chest(), frame, Pitch(10));
    keys.Turn(body[HumanBone::Head], frame, Pitch(10));
  }
  for (const std::int32_t joint : {body[HumanBone::Spine], body.Chest(), body[HumanBone::Head]}) {
    keys.Turn(joint, 80, {});
  }
  body.HoldArms(keys, polite, 25, 55, 80);
  keys.Hold(Expression::Blink, 24, 56, 1.0, 3);
}

void HappyTilt(const Body& body, ActionKeys& keys) {
  for (const std::int32_t frame : {15, 50}) {
    keys.Turn(body[HumanBone::Head], frame, Roll(12));
    keys.Turn(body[HumanBone::Spine], frame, Roll(-2));
    body.Shrug(keys, frame, 4);
  }
  keys.Hold(Expression::Happy, 12, 55, 1.0, 5);
  keys.Blink(64);
}

void Wave(const Body& body, ActionKeys& keys) {
  const std::int32_t down = WaveArm(body, keys, kLeft, 18, 5);
  keys.Turn(body[HumanBone::Head], 22, Roll(-6));
  keys.Turn(body[HumanBone::Head], 74, Roll(-6));
  keys.Turn(body[HumanBone::Head], down, {});
  keys.Hold(Expression::Happy, 12, down - 8, 0.7, 5);
  keys.Talk(24, 44);
  keys.Blink(down + 2);
}

void Hum(const Body& body, ActionKeys& keys) {
  for (std::int32_t beat = 0; beat < 7; ++beat) {
    const std::int32_t frame = 14 + beat * 18;
    const double side = beat % 2 == 0 ? 1.0 : -1.0;
    keys.Turn(body[HumanBone::Spine], frame, Roll(3 * side));
    keys.Turn(body[HumanBone::Head], frame, Roll(-5 * side));
    keys.Express(keys.Vowel(Expression::Ou), frame, 0.35);
    keys.Express(keys.Vowel(Expression::Ou), frame + 9, 0.1);
  }
  keys.Express(keys.Vowel(Expression::Ou), 138, 0.0);
  keys.Hold(Expression::Relaxed, 8, 136, 0.8, 6);
  keys.Blink(75);
}

void HeadPat(const Body& body, ActionKeys& keys) {
  const ArmPose shy{.raise = 20, .forward = 30, .elbowRaise = 30, .elbowForward = 70};
  body.HoldArms(keys, shy, 15, 66, 84);
  for (const std::int32_t frame : {15, 35, 55}) {
    keys.Turn(body[HumanBone::Head], frame, Turns(6, 0, 8));
    keys.Turn(body[HumanBone::Head], frame + 10, Turns(6, 0, 3));
  }
  keys.Turn(body[HumanBone::Head], 76, {});
  keys.Hold(Expression::Happy, 8, 74, 1.0, 4);
  keys.Hold(Expression::Blink, 10, 72, 1.0, 3);
}

void Tickle(const Body& body, ActionKeys& keys) {
  const ArmPose guarding{.raise = 20, .forward = 25, .elbowRaise = 15, .elbowForward = 70};
  body.HoldArms(keys, guarding, 14, 60, 76);
  const std::int32_t trunk = body.Chest() >= 0 ? body.Chest() : body[HumanBone::Spine];
  for (std::int32_t beat = 0; beat < 9; ++beat) {
    const std::int32_t frame = 8 + beat * 6;
    const double side = beat % 2 == 0 ? 1.0 : -1.0;
    keys.Turn(trunk, frame, Roll(6 * side));
    keys.Turn(body[HumanBone::Head], frame, Roll(-4 * side));
    keys.Express(Expression::Aa, frame, beat % 2 == 0 ? 0.9 : 0.3);
  }
  keys.Express(Expression::Aa, 62, 0.0);
  keys.Turn(trunk, 66, {});
  keys.Turn(body[HumanBone::Head], 66, {});
  keys.Hold(Expression::Happy, 6, 64, 1.0, 3);
}

void WaveBack(const Body& body, ActionKeys& keys) {
  const std::int32_t down = WaveArm(body, keys, kRight, 16, 5);
  keys.Turn(body[HumanBone::Head], 16, Roll(6));
  keys.Turn(body[HumanBone::Head], 64, Roll(6));
  keys.Turn(body[HumanBone::Head], down, {});
  keys.Hold(Expression::Happy, 8, down - 6, 1.0, 4);
  keys.Talk(16, 34);
}

void Step(const Body& body, ActionKeys& keys) {
  const std::pair<double, std::int32_t> steps[] = {{kRight, 12}, {kLeft, 36}};
  for (const auto& [side, frame] : steps) {
    body.LiftLeg(keys, side, frame, 50);
    body.LiftLeg(keys, side, frame + 12, 0);
    keys.Move(body[HumanBone::Hips], frame, {0, 1.5, 0});
    keys.Move(body[HumanBone::Hips], frame + 12, {});
  }
  for (const double side : kBothSides) {
    body.LiftRelaxedArm(keys, side, 12, 8);
    body.LiftRelaxedArm(keys, side, 54, 8);
  }
  keys.Hold(Expression::Surprised, 6, 20, 0.7, 3);
  keys.Hold(Expression::Happy, 28, 60, 0.8, 4);
  keys.Blink(66);
}

void Talk(const Body& body, ActionKeys& keys) {
  keys.Talk(6, 108);
  const std::pair<std::int32_t, Quaternion> nods[] = {
      {20, Turns(4, 3, -2)}, {45, Turns(-2, -3, 3)}, {70, Turns(5, 0, -3)},
      {95, Turns(0, 2, 2)},  {112, {}}};
  for (const auto& [frame, turn] : nods) keys.Turn(body[HumanBone::Head], frame, turn);
  keys.Turn(body[HumanBone::Spine], 30, Roll(1.5));
  keys.Turn(body[HumanBone::Spine], 80, Roll(-1.5));
  keys.Blink(58);
}

struct Reaction {
  Moment moment;
  std::int32_t length;
  void (*keys)(const Body&, ActionKeys&);
};

Reaction ReactionTo(BodyPart part) {
  switch (part) {
    case BodyPart::Head: return {Moment::HeadPat, 90, HeadPat};
    case BodyPart::Body: return {Moment::Tickle, 80, Tickle};
    case BodyPart::Arms: return {Moment::WaveBack, 90, WaveBack};
    case BodyPart::Legs: return {Moment::Step, 80, Step};
  }
  return {Moment::Tickle, 80, Tickle};
}

}  // namespace

std::vector<GeneratedAction> KeyHumanoidMotions(const Rig& rig, std::int32_t firstRandomId,
                                                MotionTimeline& timeline) {
  const Body body(rig);
  const auto with = [&body](void (*motion)(const Body&, ActionKeys&)) {
    return [&body, motion](ActionKeys& keys) {
      for (const double side : kBothSides) {
        body.RelaxArm(keys, side, 0);
        body.RelaxArm(keys, side, keys.LastFrame());
      }
      motion(body, keys);
    };
  };
  ActionList actions(rig, timeline, firstRandomId);
  actions.Add(Moment::Idle, "idle", 120, with(Idle));
  actions.Add(Moment::Greeting, "greeting", 120, with(Greeting));
  actions.Add(Moment::NewMail, "mail", 90, with(NewMail));
  actions.Add(Moment::Nod, "nod", 60, with(Nod));
  actions.Add(Moment::LookAround, "look_around", 120, with(LookAround));
  actions.Add(Moment::Stretch, "stretch", 100, with(Stretch));
  actions.Add(Moment::Bow, "bow", 90, with(Bow));
  actions.Add(Moment::HappyTilt, "tilt", 75, with(HappyTilt));
  actions.Add(Moment::Wave, "wave", 100, with(Wave));
  actions.Add(Moment::Hum, "hum", 150, with(Hum));
  for (const PickRegion& pick : rig.picks) {
    const Reaction reaction = ReactionTo(pick.part);
    actions.Add(reaction.moment, pick.action, reaction.length, with(reaction.keys), pick.mesh);
  }
  actions.Add(Moment::Talk, "talk", 120, with(Talk));
  return actions.Take();
}
