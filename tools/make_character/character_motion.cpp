// The default character's actions: their frame ranges, cameras and sounds, and the key frames
// that make them, each action starting and ending in the bind pose. 30 frames a second.
#include <cmath>

#include "tools/make_character/character_parts.h"

namespace character {
namespace {

// Gives the attribute suffix of a track name; TrackName joins it to a node name with a dot, so
// RotateX on the head becomes "head.rotateX".
const char* ChannelName(Channel channel) {
  switch (channel) {
    case Channel::TranslateX: return "translateX";
    case Channel::TranslateY: return "translateY";
    case Channel::TranslateZ: return "translateZ";
    case Channel::RotateX: return "rotateX";
    case Channel::RotateY: return "rotateY";
    case Channel::RotateZ: return "rotateZ";
    case Channel::ScaleX: return "scaleX";
    case Channel::ScaleY: return "scaleY";
    case Channel::ScaleZ: return "scaleZ";
  }
  // Reached only by a value outside the enumerators, which leaves a track name ending in the dot.
  return "";
}

// Key frames of one action, at frames counted from its first.
class ActionKeys {
 public:
  // Every frame the methods below take is relative to start_, the first frame of the action's
  // range: frame 24 of the greeting (121..240) lands on frame 145.
  ActionKeys(KeyedTracks& tracks, ActionId id) : tracks_(tracks), start_(ActionOf(id).frames.first) {}

  void Rotate(Joint joint, Channel axis, std::int32_t frame, double degrees) {
    // Only rotation keys pass through StorableDegrees; translations, scales and plain values are
    // keyed as given.
    tracks_.Key(TrackName(joint, axis), start_ + frame, StorableDegrees(degrees));
  }
  // A translation key as an offset from the joint's bind position.
  void Move(Joint joint, Channel axis, std::int32_t frame, double offset) {
    // Offsets count from the joint's local bind translation, so 0 puts the joint back at rest: the
    // root rests at y -48 (it has no parent), so the greeting's offset of 9 keys -39.
    const Vec3 rest = LocalTranslation(joint);
    const double base = axis == Channel::TranslateX ? rest.x
                        : axis == Channel::TranslateY ? rest.y
                                                      : rest.z;
    tracks_.Key(TrackName(joint, axis), start_ + frame, base + offset);
  }
  // Scale keys go on the root only, with X and Z sharing the width; AddJoints gives a joint scale
  // curves only when its ScaleY track has keys.
  void Squash(std::int32_t frame, double height, double width) {
    tracks_.Key(TrackName(kRoot, Channel::ScaleX), start_ + frame, width);
    tracks_.Key(TrackName(kRoot, Channel::ScaleY), start_ + frame, height);
    tracks_.Key(TrackName(kRoot, Channel::ScaleZ), start_ + frame, width);
  }
  void Value(const std::string& track, std::int32_t frame, double value) {
    tracks_.Key(track, start_ + frame, value);
  }
  // Eyes shut from frame to frame + hold, closing and opening over two frames each.
  void Blink(std::int32_t frame, std::int32_t hold = 1) {
    // Blink(70) keys 68 open, 70 shut, 71 shut and 73 open; with hold h the eyes stay shut for h
    // frames.
    Value(kBlinkTrack, frame - 2, 0.0);
    Value(kBlinkTrack, frame, 1.0);
    Value(kBlinkTrack, frame + hold, 1.0);
    Value(kBlinkTrack, frame + hold + 2, 0.0);
  }
  // A value on from..to, fading in and out over `fade` frames.
  void Hold(const std::string& track, std::int32_t from, std::int32_t to, double value,
            std::int32_t fade = 2) {
    // Hold(kMouthTrack, 20, 34, 1.0, 4) keys 16 at 0, 20 and 34 at 1, and 38 at 0; a from smaller
    // than fade puts the first key before the action's first frame.
    Value(track, from - fade, 0.0);
    Value(track, from, value);
    Value(track, to, value);
    Value(track, to + fade, 0.0);
  }
  // The right hand waving from side to side, a beat every nine frames from frame `from`.
  void WaveRightHand(std::int32_t from, std::int32_t beats) {
    // Beats alternate between -30 and 22 degrees, starting on -30: WaveRightHand(48, 6) keys 48,
    // 57, 66, 75, 84 and 93, the last one at 22.
    for (std::int32_t beat = 0; beat < beats; ++beat) {
      Rotate(kForearmR, Channel::RotateZ, from + beat * 9, beat % 2 == 0 ? -30.0 : 22.0);
    }
  }
  // Both arms lifted sideways by the same angle (the right one turns the other way).
  void Arms(std::int32_t frame, double left, double right) {
    // Arms(24, 125, 125) keys +125 on the left upper arm and -125 on the right, which lifts both
    // by the same amount.
    Rotate(kUpperArmL, Channel::RotateZ, frame, left);
    Rotate(kUpperArmR, Channel::RotateZ, frame, -right);
  }

 private:
  KeyedTracks& tracks_;
  std::int32_t start_;
};

void Idle(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kIdle);
  // Two breaths peak at 30 and 90 with the chest up 0.3 and the arms out 2.5 degrees, back at the
  // bind values on frame 60 between them.
  for (const std::int32_t breath : {30, 90}) {
    keys.Move(kChest, Channel::TranslateY, breath, 0.3);
    keys.Arms(breath, 2.5, 2.5);
  }
  keys.Move(kChest, Channel::TranslateY, 60, 0.0);
  keys.Arms(60, 0.0, 0.0);
  // The hips, head and ahoge sway on different frames (40/80, 45/85, 50/90).
  keys.Rotate(kHips, Channel::RotateZ, 40, 1.5);
  keys.Rotate(kHips, Channel::RotateZ, 80, -1.5);
  keys.Rotate(kHead, Channel::RotateZ, 45, -3.0);
  keys.Rotate(kHead, Channel::RotateZ, 85, 3.0);
  keys.Rotate(kHead, Channel::RotateY, 60, 4.0);
  keys.Rotate(kAhoge, Channel::RotateZ, 50, -6.0);
  keys.Rotate(kAhoge, Channel::RotateZ, 90, 6.0);
  keys.Blink(70);
}

void Greeting(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kGreeting);
  // Squash and stretch around the jump keyed below: crouched at 12 as the root leaves the ground,
  // stretched at 18 on the way up, back to 1 at 26 after the peak at 24, squashed again on landing
  // at 34 and released by 42.
  keys.Squash(12, 0.9, 1.05);
  keys.Squash(18, 1.06, 0.97);
  keys.Squash(26, 1.0, 1.0);
  keys.Squash(34, 0.93, 1.04);
  keys.Squash(42, 1.0, 1.0);
  keys.Move(kRoot, Channel::TranslateY, 12, 0.0);
  keys.Move(kRoot, Channel::TranslateY, 24, 9.0);
  keys.Move(kRoot, Channel::TranslateY, 34, 0.0);
  // The arms dip to -5 for the crouch and reach 125 at the jump's peak; then the left drops to 20
  // at 40 while the right stays at 125 for the wave, and frame 100 repeats the values of 40.
  keys.Arms(12, -5, -5);
  keys.Arms(24, 125, 125);
  keys.Arms(40, 20, 125);
  keys.WaveRightHand(48, 6);
  keys.Arms(100, 20, 125);
  keys.Rotate(kHead, Channel::RotateZ, 40, -8.0);
  keys.Rotate(kHead, Channel::RotateZ, 100, -8.0);
  keys.Rotate(kAhoge, Channel::RotateX, 26, -15.0);
  keys.Rotate(kAhoge, Channel::RotateX, 36, 20.0);
  keys.Rotate(kAhoge, Channel::RotateX, 46, -8.0);
  // The mouth is open 16..38 around the jump, then four words from 48, each opening to 0.7 and
  // closing to 0.15 six frames later: 48/54, 60/66, 72/78, 84/90.
  keys.Hold(kMouthTrack, 20, 34, 1.0, 4);
  for (std::int32_t word = 0; word < 4; ++word) {
    keys.Value(kMouthTrack, 48 + word * 12, 0.7);
    keys.Value(kMouthTrack, 54 + word * 12, 0.15);
  }
  keys.Blink(108);
}

void NewMail(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kNewMail);
  // A jump of 8 from 3 to 16, with the landing squash at 16 released by 22.
  keys.Move(kRoot, Channel::TranslateY, 3, 0.0);
  keys.Move(kRoot, Channel::TranslateY, 9, 8.0);
  keys.Move(kRoot, Channel::TranslateY, 16, 0.0);
  keys.Squash(16, 0.92, 1.04);
  keys.Squash(22, 1.0, 1.0);
  // Arms flung up to 110 at the jump's peak, easing to 105, then lowered to 60 with both forearms
  // bent -70; the keys at 75 repeat those at 45.
  keys.Arms(9, 110, 110);
  keys.Arms(30, 105, 105);
  keys.Arms(45, 60, 60);
  keys.Rotate(kForearmL, Channel::RotateX, 45, -70.0);
  keys.Rotate(kForearmR, Channel::RotateX, 45, -70.0);
  keys.Arms(75, 60, 60);
  keys.Rotate(kForearmL, Channel::RotateX, 75, -70.0);
  keys.Rotate(kForearmR, Channel::RotateX, 75, -70.0);
  keys.Rotate(kHead, Channel::RotateX, 9, -10.0);
  keys.Rotate(kHead, Channel::RotateX, 30, -6.0);
  keys.Rotate(kHead, Channel::RotateZ, 50, 8.0);
  keys.Rotate(kHead, Channel::RotateZ, 75, 8.0);
  keys.Rotate(kAhoge, Channel::RotateX, 9, 25.0);
  keys.Rotate(kAhoge, Channel::RotateX, 20, -15.0);
  // The mouth keys 2, 5, 28 and 31; the exclamation mark, fading over one frame, keys 2, 3, 60 and
  // 61.
  keys.Hold(kMouthTrack, 5, 28, 1.0, 3);
  keys.Hold(kExclaimTrack, 3, 60, 1.0, 1);
  keys.Blink(82);
}

void Wave(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kWave);
  // The left arm is keyed at 0 and the right upper arm at -125, and the same pose again at 76,
  // after the beats end.
  keys.Arms(14, 0, 125);
  keys.Rotate(kUpperArmR, Channel::RotateX, 14, -15.0);
  // Seven beats on frames 20..74, the last (beat 6) at -30.
  keys.WaveRightHand(20, 7);
  keys.Arms(76, 0, 125);
  keys.Rotate(kUpperArmR, Channel::RotateX, 76, -15.0);
  keys.Rotate(kHead, Channel::RotateZ, 20, -7.0);
  keys.Rotate(kHead, Channel::RotateZ, 76, -7.0);
  keys.Rotate(kHips, Channel::RotateZ, 30, 2.0);
  keys.Rotate(kHips, Channel::RotateZ, 60, -2.0);
  // Half open (0.55) with keys at 11, 16, 70 and 75.
  keys.Hold(kMouthTrack, 16, 70, 0.55, 5);
  keys.Blink(84);
}

void Nod(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kNod);
  // Two nods at 10 and 30: head and chest dip and are back at 0 ten frames later, while the ahoge
  // peaks 3 frames after the dip and swings to -8 at +12.
  for (const std::int32_t down : {10, 30}) {
    keys.Rotate(kHead, Channel::RotateX, down, 16.0);
    keys.Rotate(kHead, Channel::RotateX, down + 10, 0.0);
    keys.Rotate(kChest, Channel::RotateX, down, 3.0);
    keys.Rotate(kChest, Channel::RotateX, down + 10, 0.0);
    keys.Rotate(kAhoge, Channel::RotateX, down + 3, 18.0);
    keys.Rotate(kAhoge, Channel::RotateX, down + 12, -8.0);
  }
  // Three-frame holds keyed at 9, 11, 14, 16 and 29, 31, 34, 36, in step with the nods.
  keys.Blink(11, 3);
  keys.Blink(31, 3);
}

void Hop(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kHop);
  // Two hops, from 0 rising 12 and from 34 rising 8; each crouches at +6, stretches at +11, peaks
  // at +17 and lands at +27, so the second lands at 61.
  for (const auto& [start, height] : {std::pair<std::int32_t, double>{0, 12.0}, {34, 8.0}}) {
    keys.Squash(start + 6, 0.88, 1.06);
    keys.Move(kRoot, Channel::TranslateY, start + 6, 0.0);
    keys.Squash(start + 11, 1.08, 0.96);
    keys.Move(kRoot, Channel::TranslateY, start + 17, height);
    keys.Squash(start + 17, 1.0, 1.0);
    keys.Squash(start + 23, 1.05, 0.98);
    keys.Move(kRoot, Channel::TranslateY, start + 27, 0.0);
    keys.Squash(start + 27, 0.9, 1.05);
    keys.Arms(start + 6, -5, -5);
    keys.Arms(start + 17, 45, 45);
    keys.Arms(start + 27, 10, 10);
    keys.Rotate(kAhoge, Channel::RotateX, start + 17, -20.0);
    keys.Rotate(kAhoge, Channel::RotateX, start + 27, 25.0);
    // Mouth keys 9, 12, 22, 25 for the first hop and 43, 46, 56, 59 for the second.
    keys.Hold(kMouthTrack, start + 12, start + 22, 0.6, 3);
  }
  // Releases the 0.9 squash of the second landing at 61.
  keys.Squash(68, 1.0, 1.0);
  keys.Blink(72);
}

void Bow(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kBow);
  // Keys the identical bow pose at 25 and at 55: spine 22, chest 10, head 12 degrees forward.
  for (const std::int32_t frame : {25, 55}) {
    keys.Rotate(kSpine, Channel::RotateX, frame, 22.0);
    keys.Rotate(kChest, Channel::RotateX, frame, 10.0);
    keys.Rotate(kHead, Channel::RotateX, frame, 12.0);
    keys.Rotate(kUpperArmL, Channel::RotateX, frame, -25.0);
    keys.Rotate(kUpperArmR, Channel::RotateX, frame, -25.0);
    keys.Arms(frame, -14, -14);
    keys.Rotate(kForearmL, Channel::RotateX, frame, -20.0);
    keys.Rotate(kForearmR, Channel::RotateX, frame, -20.0);
  }
  keys.Rotate(kAhoge, Channel::RotateX, 28, 25.0);
  keys.Rotate(kAhoge, Channel::RotateX, 60, -10.0);
  // Eyes closing from 21, shut 24..56 and open again at 59.
  keys.Hold(kBlinkTrack, 24, 56, 1.0, 3);
}

void LookAround(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kLookAround);
  // Equal angles at 20 and 40, then at 60 and 80, make two turns of opposite sign before the head
  // faces front at 100.
  const std::pair<std::int32_t, double> turns[] = {{20, 40.0}, {40, 40.0}, {60, -40.0},
                                                   {80, -40.0}, {100, 0.0}};
  for (const auto& [frame, angle] : turns) {
    keys.Rotate(kHead, Channel::RotateY, frame, angle);
    // The chest turns a quarter as far, 10 degrees for a 40 degree turn, and the head tips -6
    // about X while turned; only the last entry has angle 0, so only frame 100 keys that tip back
    // to 0.
    keys.Rotate(kChest, Channel::RotateY, frame, angle / 4);
    keys.Rotate(kHead, Channel::RotateX, frame, angle == 0.0 ? 0.0 : -6.0);
  }
  keys.Rotate(kHead, Channel::RotateZ, 40, -6.0);
  keys.Rotate(kHead, Channel::RotateZ, 80, 6.0);
  keys.Blink(50);
  keys.Blink(90);
}

void Dance(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kDance);
  // Eight beats every 15 frames, 15 to 120; on even beats side is 1, putting the left arm at 115
  // and the right at 15, and odd beats swap them.
  for (std::int32_t beat = 0; beat < 8; ++beat) {
    const std::int32_t frame = 15 + beat * 15;
    const double side = beat % 2 == 0 ? 1.0 : -1.0;
    keys.Rotate(kHips, Channel::RotateZ, frame, 7.0 * side);
    keys.Rotate(kChest, Channel::RotateZ, frame, -4.0 * side);
    keys.Rotate(kHead, Channel::RotateZ, frame, -6.0 * side);
    keys.Arms(frame, side > 0 ? 115 : 15, side > 0 ? 15 : 115);
    // Seven frames before each beat the root is up 2 and the mouth at 0.1; on the beat the root is
    // back at 0 and the mouth at 0.6, so beat 0 keys 8 then 15.
    keys.Move(kRoot, Channel::TranslateY, frame, 0.0);
    keys.Move(kRoot, Channel::TranslateY, frame - 7, 2.0);
    keys.Value(kMouthTrack, frame, 0.6);
    keys.Value(kMouthTrack, frame - 7, 0.1);
  }
  // A spin to finish: a whole turn ends where the next action starts, facing the front again.
  keys.Rotate(kRoot, Channel::RotateY, 135, 0.0);
  keys.Rotate(kRoot, Channel::RotateY, 179, 360.0);
  // Equal arm keys at 150 and 170, during the spin.
  keys.Arms(150, 60, 60);
  keys.Arms(170, 60, 60);
  // The notes show from 7 to 171 with a fade of one frame.
  keys.Hold(kNotesTrack, 8, 170, 1.0, 1);
  keys.Blink(140);
}

void HeadPat(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kHeadPat);
  // Eyes shut 5..77, blush 2..78 with an 8-frame fade, heart 9..79 and the mouth slightly open
  // 8..74.
  keys.Hold(kBlinkTrack, 8, 74, 1.0, 3);
  keys.Hold(kBlushTrack, 10, 70, 1.0, 8);
  keys.Hold(kHeartTrack, 10, 78, 1.0, 1);
  keys.Hold(kMouthTrack, 12, 70, 0.35, 4);
  // Three head tilts of 10 degrees at 15, 35 and 55, easing to 5 ten frames later, with the hips
  // leaning the other way.
  for (const std::int32_t frame : {15, 35, 55}) {
    keys.Rotate(kHead, Channel::RotateZ, frame, 10.0);
    keys.Rotate(kHead, Channel::RotateZ, frame + 10, 5.0);
    keys.Rotate(kHips, Channel::RotateZ, frame, -2.0);
    keys.Rotate(kHips, Channel::RotateZ, frame + 10, 1.0);
  }
  keys.Rotate(kHead, Channel::RotateX, 15, -5.0);
  keys.Rotate(kHead, Channel::RotateX, 70, -5.0);
  // The arms' pose is keyed alike at 15 and 70.
  keys.Arms(15, -12, -12);
  keys.Arms(70, -12, -12);
  keys.Rotate(kUpperArmL, Channel::RotateX, 15, -25.0);
  keys.Rotate(kUpperArmR, Channel::RotateX, 15, -25.0);
  keys.Rotate(kUpperArmL, Channel::RotateX, 70, -25.0);
  keys.Rotate(kUpperArmR, Channel::RotateX, 70, -25.0);
}

void Tickle(KeyedTracks& tracks) {
  ActionKeys keys(tracks, kTickle);
  keys.Hold(kBlinkTrack, 6, 66, 1.0, 2);
  keys.Hold(kBlushTrack, 6, 60, 1.0, 6);
  // Ten beats every 6 frames, 8 to 62, swaying chest and head to alternate sides, with the mouth
  // at 1.0 on even beats and 0.4 on odd ones.
  for (std::int32_t beat = 0; beat < 10; ++beat) {
    const std::int32_t frame = 8 + beat * 6;
    const double side = beat % 2 == 0 ? 1.0 : -1.0;
    keys.Rotate(kChest, Channel::RotateZ, frame, 6.0 * side);
    keys.Rotate(kHead, Channel::RotateZ, frame, -4.0 * side);
    keys.Value(kMouthTrack, frame, beat % 2 == 0 ? 1.0 : 0.4);
  }
  // The same upper arm and forearm angles at 10 and 66.
  keys.Arms(10, -14, -14);
  keys.Arms(66, -14, -14);
  keys.Rotate(kUpperArmL, Channel::RotateX, 10, -35.0);
  keys.Rotate(kUpperArmR, Channel::RotateX, 10, -35.0);
  keys.Rotate(kUpperArmL, Channel::RotateX, 66, -35.0);
  keys.Rotate(kUpperArmR, Channel::RotateX, 66, -35.0);
  keys.Rotate(kForearmL, Channel::RotateX, 10, -60.0);
  keys.Rotate(kForearmR, Channel::RotateX, 10, -60.0);
  keys.Rotate(kForearmL, Channel::RotateX, 66, -60.0);
  keys.Rotate(kForearmR, Channel::RotateX, 66, -60.0);
}

// A high five with one hand: side 1 the left, -1 the right.
void HighFive(KeyedTracks& tracks, ActionId id, double side) {
  ActionKeys keys(tracks, id);
  // side picks the arm and signs its angles: the left (1) keys +125 on its upper arm and the right
  // (-1) keys -125, the same signs Arms uses.
  const Joint upperArm = side > 0 ? kUpperArmL : kUpperArmR;
  const Joint forearm = side > 0 ? kForearmL : kForearmR;
  // The reaching pose is keyed alike at 14 and 40.
  for (const std::int32_t frame : {14, 40}) {
    keys.Rotate(upperArm, Channel::RotateZ, frame, 125.0 * side);
    keys.Rotate(upperArm, Channel::RotateX, frame, -20.0);
    keys.Rotate(forearm, Channel::RotateZ, frame, 10.0 * side);
    keys.Rotate(kHead, Channel::RotateZ, frame, -8.0 * side);
    keys.Rotate(kHips, Channel::RotateZ, frame, -3.0 * side);
  }
  // A small hop of 5 peaking at 18.
  keys.Move(kRoot, Channel::TranslateY, 10, 0.0);
  keys.Move(kRoot, Channel::TranslateY, 18, 5.0);
  keys.Move(kRoot, Channel::TranslateY, 26, 0.0);
  keys.Hold(kMouthTrack, 12, 44, 0.8, 4);
  keys.Rotate(kAhoge, Channel::RotateX, 18, -15.0);
  keys.Rotate(kAhoge, Channel::RotateX, 28, 15.0);
  keys.Blink(58);
}

// The close-up camera starts the greeting on the face and pulls back to the whole figure, and
// leans in while the character looks around; elsewhere it stands where "persp" does.
void CloseupCamera(KeyedTracks& tracks) {
  // Keys all three translation tracks of the close-up camera at a frame relative to the given
  // action.
  const auto place = [&](ActionKeys& keys, std::int32_t frame, const Vec3& position) {
    keys.Value(TrackName(kCloseupCamera, Channel::TranslateX), frame, position.x);
    keys.Value(TrackName(kCloseupCamera, Channel::TranslateY), frame, position.y);
    keys.Value(TrackName(kCloseupCamera, Channel::TranslateZ), frame, position.z);
  };
  const Vec3 face{0, 26, 95};
  const Vec3 upperBody{0, 14, 150};
  ActionKeys greeting(tracks, kGreeting);
  // On the face from 0 to 30, then pulled back to kPerspPosition by 80.
  place(greeting, 0, face);
  place(greeting, 30, face);
  place(greeting, 80, kPerspPosition);
  ActionKeys lookAround(tracks, kLookAround);
  // Leans in to upperBody for frames 30..90 of the look-around.
  place(lookAround, 30, upperBody);
  place(lookAround, 90, upperBody);
}

}  // namespace

const std::vector<ActionPlan>& Actions() {
  // The ranges run back to back from 1 to 1260, each starting one frame after the last ended;
  // greeting's 121..240 is 120 frames, four seconds. The names head, chest, hand_R and hand_L are
  // also joint names in the skeleton.
  static const std::vector<ActionPlan> actions = {
      {kIdle, "idle", {1, 120}, "persp", ""},
      {kGreeting, "greeting", {121, 240}, kCloseupCamera, "hello.wav"},
      {kNewMail, "mail", {241, 330}, "persp", "mail.waz"},
      {kWave, "wave", {331, 420}, "persp", "wave.wav"},
      {kNod, "nod", {421, 480}, "persp", "nod.wav"},
      {kHop, "hop", {481, 560}, "persp", "hop.wav"},
      {kBow, "bow", {561, 650}, "persp", "bow.wav"},
      {kLookAround, "lookaround", {651, 770}, kCloseupCamera, "hmm.wav"},
      {kDance, "dance", {771, 950}, "persp", "jingle.wav"},
      {kHeadPat, "head", {951, 1040}, "persp", "pat.wav"},
      {kTickle, "chest", {1041, 1120}, "persp", "giggle.wav"},
      {kHighFiveRight, "hand_R", {1121, 1190}, "persp", "clap.wav"},
      {kHighFiveLeft, "hand_L", {1191, 1260}, "persp", "clap.wav"},
  };
  return actions;
}

const ActionPlan& ActionOf(ActionId id) {
  for (const ActionPlan& action : Actions()) {
    // A linear search by id; an id not in the list gets the first entry, idle.
    if (action.id == id) return action;
  }
  return Actions().front();
}

// The list is in frame order, so the last entry's end, 1260, is the last frame of all.
std::int32_t LastFrame() { return Actions().back().frames.last; }

std::string TrackName(const std::string& node, Channel channel) {
  return node + "." + ChannelName(channel);
}

std::string TrackName(Joint joint, Channel channel) {
  // Uses the skeleton's name for the joint, giving for example "upperarm_L.rotateZ".
  return TrackName(Skeleton()[joint].name, channel);
}

KeyedTracks Choreography() {
  KeyedTracks tracks;
  // Rest values go in before any key: each joint's translation rests at its local bind translation
  // and its scale at 1; no rest is set here for rotations.
  for (std::int32_t index = 0; index < kJointCount; ++index) {
    const Joint joint = static_cast<Joint>(index);
    const Vec3 rest = LocalTranslation(joint);
    tracks.SetRest(TrackName(joint, Channel::TranslateX), rest.x);
    tracks.SetRest(TrackName(joint, Channel::TranslateY), rest.y);
    tracks.SetRest(TrackName(joint, Channel::TranslateZ), rest.z);
    for (const Channel scale : {Channel::ScaleX, Channel::ScaleY, Channel::ScaleZ}) {
      tracks.SetRest(TrackName(joint, scale), 1.0);
    }
  }
  // The close-up camera rests where persp stands.
  tracks.SetRest(TrackName(kCloseupCamera, Channel::TranslateX), kPerspPosition.x);
  tracks.SetRest(TrackName(kCloseupCamera, Channel::TranslateY), kPerspPosition.y);
  tracks.SetRest(TrackName(kCloseupCamera, Channel::TranslateZ), kPerspPosition.z);
  // The actions' frame ranges in Actions() do not overlap.
  Idle(tracks);
  Greeting(tracks);
  NewMail(tracks);
  Wave(tracks);
  Nod(tracks);
  Hop(tracks);
  Bow(tracks);
  LookAround(tracks);
  Dance(tracks);
  HeadPat(tracks);
  Tickle(tracks);
  HighFive(tracks, kHighFiveRight, -1.0);
  HighFive(tracks, kHighFiveLeft, 1.0);
  CloseupCamera(tracks);
  // Last, RestAtActionEnds receives every action's range in list order, after the camera keys.
  std::vector<FrameRange> ranges;
  for (const ActionPlan& action : Actions()) ranges.push_back(action.frames);
  tracks.RestAtActionEnds(ranges);
  return tracks;
}

}  // namespace character
