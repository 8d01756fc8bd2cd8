/*
 * Turns character-space choreography into key frames on a rig's tracks. Turn only records a
 * quaternion pose per joint and frame in turns_, while Move, Squash and the expression calls key
 * their tracks at once through Key, which shifts each frame by the action's first. Finish must
 * come last. It gives each turned joint rest poses at both ends unless they are keyed, writes the
 * poses as Euler channel keys through KeyTurns, and then has the tracks key rest values at the
 * action's ends.
 */
#include "tools/nimbet_import/motion_keys.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/nimbet_import/rig_joints.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Between key poses closer than this, each angle's own eased curve stays near the shortest way
// whatever the joint's axes; farther apart, an arm raised about an axis that is none of the
// joint's own would swing out of its plane on the way.
constexpr double kWidestTurnBetweenKeys = 15.0;
// Path keys between far-apart poses fall every second frame: poses at frames 0 and 10 get path
// keys at 2, 4, 6 and 8.
constexpr std::int32_t kFramesBetweenPathKeys = 2;

double Dot(const Quaternion& a, const Quaternion& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

double DegreesBetween(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q, one rotation, count as 0 degrees apart, and the min keeps
  // rounding above 1 from making acos NaN. Identity against 90 degrees about x gives a dot of
  // 0.7071, so acos is 45 and the result is 90.
  return 2.0 * std::acos(std::min(1.0, std::fabs(Dot(a, b)))) * kDegreesPerRadian;
}

// The progress of a segment whose ends are held still: what a curve with flat tangents makes of
// it, so that a path keyed densely moves like a sparse one.
double EaseInOut(double t) { return t * t * (3.0 - 2.0 * t); }

// An offset in the character's space as the joint's translation channels take it: in the
// parent's frame, whose world scale the channels are multiplied by.
Vec3 InParentSpace(const Rig& rig, const RigJoint& joint, const Vec3& offset) {
  if (joint.parent < 0) return offset;
  const RigJoint& parent = rig.joints[static_cast<std::size_t>(joint.parent)];
  // The conjugate undoes the parent's world rotation, which expresses the offset along the
  // parent's axes.
  const Vec3 local = Rotate(Conjugate(parent.worldRotation), offset);
  const double stored = Length(joint.restTranslation);
  const double placed = Length(joint.worldPosition - parent.worldPosition);
  // The stored-to-placed ratio undoes the parent's world scale. With a rest translation of 100 and
  // a world distance of 1, an offset of 0.5 becomes 50. A zero-length bone leaves the offset
  // unscaled.
  return stored > 1e-9 && placed > 1e-9 ? local * (stored / placed) : local;
}

// 0, 1 or 2: the joint's local axis that points most nearly up at rest.
int UpwardAxis(const RigJoint& joint) {
  const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int up = 1;
  double best = -1.0;
  for (int axis = 0; axis < 3; ++axis) {
    // The absolute value lets an axis pointing down count as up. Every rise is at least 0, above
    // the starting best of -1, so axis 0 always takes the first pass, and ties keep the earlier
    // axis.
    const double rise = std::fabs(Rotate(joint.worldRotation, axes[axis]).y);
    if (rise > best) {
      best = rise;
      up = axis;
    }
  }
  return up;
}

}  // namespace

Quaternion Pitch(double degrees) { return AxisAngle({1, 0, 0}, degrees); }
Quaternion Yaw(double degrees) { return AxisAngle({0, 1, 0}, degrees); }
Quaternion Roll(double degrees) { return AxisAngle({0, 0, 1}, degrees); }

Quaternion Turns(double pitch, double yaw, double roll) {
  return Multiply(Yaw(yaw), Multiply(Pitch(pitch), Roll(roll)));
}

Quaternion RotationBetween(const Vec3& from, const Vec3& to) {
  const Vec3 a = Normalised(from);
  const Vec3 b = Normalised(to);
  const Vec3 axis = Cross(a, b);
  const double sine = Length(axis);
  const double cosine = Dot(a, b);
  // Near 0 and 180 degrees, atan2 keeps the angle accurate. From (1,0,0) to (0,1,0) the axis is
  // (0,0,1), with sine 1 and cosine 0, giving 90 degrees about z.
  if (sine > 1e-9) return AxisAngle(axis, std::atan2(sine, cosine) * kDegreesPerRadian);
  // Same direction: the default quaternion, the one Finish keys as rest.
  if (cosine > 0.0) return {};
  // Opposite directions: half a turn about any axis across them.
  const Vec3 across = std::fabs(a.x) < 0.9 ? Cross(a, {1, 0, 0}) : Cross(a, {0, 1, 0});
  return AxisAngle(across, 180.0);
}

ActionKeys::ActionKeys(const Rig& rig, KeyedTracks& tracks, FrameRange frames)
    : rig_(rig), tracks_(tracks), frames_(frames) {}

void ActionKeys::Turn(std::int32_t joint, std::int32_t frame, const Quaternion& turn) {
  if (joint < 0) return;
  // A second Turn for the same joint and frame replaces the first.
  turns_[joint][frame] = turn;
}

void ActionKeys::Move(std::int32_t joint, std::int32_t frame, const Vec3& offset) {
  if (joint < 0) return;
  const RigJoint& moved = rig_.joints[static_cast<std::size_t>(joint)];
  // The keys hold absolute channel values: rest translation plus the offset in the channels' own
  // space.
  const Vec3 place = moved.restTranslation + InParentSpace(rig_, moved, offset);
  Key(JointTrackName(moved, JointChannel::TranslateX), frame, place.x);
  Key(JointTrackName(moved, JointChannel::TranslateY), frame, place.y);
  Key(JointTrackName(moved, JointChannel::TranslateZ), frame, place.z);
}

void ActionKeys::Squash(std::int32_t joint, std::int32_t frame, double height, double width) {
  if (joint < 0) return;
  const RigJoint& squashed = rig_.joints[static_cast<std::size_t>(joint)];
  const int up = UpwardAxis(squashed);
  const JointChannel channels[] = {JointChannel::ScaleX, JointChannel::ScaleY,
                                   JointChannel::ScaleZ};
  const double rests[] = {squashed.restScale.x, squashed.restScale.y, squashed.restScale.z};
  for (int axis = 0; axis < 3; ++axis) {
    // With height 0.8 and width 1.1 on a joint whose local z is up, z gets its rest scale times
    // 0.8, and x and y get theirs times 1.1.
    const double factor = axis == up ? height : width;
    Key(JointTrackName(squashed, channels[axis]), frame, rests[axis] * factor);
  }
}

void ActionKeys::Express(Expression expression, std::int32_t frame, double value) {
  for (const MorphTrack& morph : rig_.expressions[static_cast<std::size_t>(expression)]) {
    // With a value of 0.5 and a morph weight of 0.8, the key is 0.4.
    Key(morph.track, frame, value * morph.weight);
  }
}

bool ActionKeys::Has(Expression expression) const {
  return !rig_.expressions[static_cast<std::size_t>(expression)].empty();
}

Expression ActionKeys::Vowel(Expression wanted) const {
  // If the model also lacks Aa, Express then keys nothing.
  return Has(wanted) ? wanted : Expression::Aa;
}

void ActionKeys::Blink(std::int32_t frame, std::int32_t hold) {
  // A blink at frame 10 with hold 1 keys 0 at 8, 1 at 10 and 11, and 0 at 13.
  Hold(Expression::Blink, frame, frame + hold, 1.0, 2);
}

void ActionKeys::Hold(Expression expression, std::int32_t from, std::int32_t to, double value,
                      std::int32_t fade) {
  Express(expression, from - fade, 0.0);
  Express(expression, from, value);
  Express(expression, to, value);
  Express(expression, to + fade, 0.0);
}

void ActionKeys::Talk(std::int32_t from, std::int32_t to) {
  struct Syllable {
    Expression vowel;
    double open;
  };
  // Six syllables a second, and a breath after each word of four.
  static constexpr Syllable kSyllables[] = {
      {Expression::Aa, 0.8}, {Expression::Oh, 0.6}, {Expression::Aa, 0.9}, {Expression::Ih, 0.5},
      {Expression::Aa, 0.7}, {Expression::Ou, 0.6}, {Expression::Aa, 0.8}, {Expression::Ee, 0.5},
      {Expression::Aa, 0.6}, {Expression::Oh, 0.7}, {Expression::Aa, 0.9}, {Expression::Aa, 0.5},
  };
  constexpr std::int32_t kFramesPerSyllable = 5;
  constexpr std::int32_t kSyllablesPerWord = 4;
  std::int32_t frame = from;
  // A syllable is spoken only while its closing key at frame + 3 fits by `to`. After the table's
  // 12 entries the modulo starts it over.
  for (std::size_t spoken = 0; frame + 3 <= to; ++spoken) {
    const Syllable& syllable = kSyllables[spoken % std::size(kSyllables)];
    const Expression vowel = Vowel(syllable.vowel);
    // Each syllable rises from shut two frames early to its opening and is shut again three frames
    // later.
    Express(vowel, frame - 2, 0.0);
    Express(vowel, frame, syllable.open);
    Express(vowel, frame + 3, 0.0);
    frame += kFramesPerSyllable;
    // From frame 0, syllables fall at 0, 5, 10 and 15. The fourth adds a pause, so the next starts
    // at 25.
    if (spoken % kSyllablesPerWord == kSyllablesPerWord - 1) frame += kFramesPerSyllable;
  }
}

void ActionKeys::Spin(std::int32_t joint, std::int32_t from, std::int32_t to, const Vec3& axis) {
  const double span = to - from;
  // From 0 to 5, keys fall at 0, 2 and 4 at 0, 126.7 and 322.6 degrees (eased 0, 0.352, 0.896).
  for (std::int32_t frame = from; frame <= to; frame += kFramesBetweenPathKeys) {
    Turn(joint, frame, AxisAngle(axis, 360.0 * EaseInOut((frame - from) / span)));
  }
  // The two-frame step may pass over `to`, so the full turn is keyed there explicitly.
  Turn(joint, to, AxisAngle(axis, 360.0));
}

void ActionKeys::Finish() {
  for (auto& [joint, poses] : turns_) {
    // try_emplace leaves any pose already keyed at either end untouched.
    poses.try_emplace(0, Quaternion{});
    poses.try_emplace(LastFrame(), Quaternion{});
    KeyTurns(joint, poses);
  }
  const FrameRange action[] = {frames_};
  // RestAtActionEnds is given a one-range array holding just this action.
  tracks_.RestAtActionEnds(action);
}

void ActionKeys::KeyTurns(std::int32_t joint, const std::map<std::int32_t, Quaternion>& poses) {
  const RigJoint& turned = rig_.joints[static_cast<std::size_t>(joint)];
  // Starting from the rest angles makes the first key's angles the equivalent nearest the rest
  // pose.
  Vec3 previous = turned.restEuler;
  const auto keyPose = [&](std::int32_t frame, const Quaternion& turn) {
    // The angles nearest the last key's, so that a whole turn goes on past 180 degrees.
    const Vec3 angles =
        StorableAngles(NearestEquivalent(TurnedEuler(rig_, joint, turn), previous));
    Key(JointTrackName(turned, JointChannel::RotateX), frame, angles.x);
    Key(JointTrackName(turned, JointChannel::RotateY), frame, angles.y);
    Key(JointTrackName(turned, JointChannel::RotateZ), frame, angles.z);
    previous = angles;
  };
  for (auto pose = poses.begin(); pose != poses.end(); ++pose) {
    keyPose(pose->first, pose->second);
    const auto next = std::next(pose);
    // A pose within 15 degrees of the next gets no path keys.
    if (next == poses.end() ||
        DegreesBetween(pose->second, next->second) <= kWidestTurnBetweenKeys) {
      continue;
    }
    const double span = next->first - pose->first;
    for (std::int32_t frame = pose->first + kFramesBetweenPathKeys; frame < next->first;
         frame += kFramesBetweenPathKeys) {
      const double progress = EaseInOut((frame - pose->first) / span);
      // Poses at frames 0 and 10 get slerp keys at 2, 4, 6 and 8, with progress 0.104, 0.352,
      // 0.648 and 0.896.
      keyPose(frame, Slerp(pose->second, next->second, progress));
    }
  }
}

void ActionKeys::Key(const std::string& track, std::int32_t frame, double value) {
  // Callers pass frames relative to the action; the timeline's frames are absolute.
  tracks_.Key(track, frames_.first + frame, value);
}
