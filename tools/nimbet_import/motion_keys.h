// The key frames of one generated action, written in the character's space (y up, facing +z, its
// left toward +x) so that one choreography moves any rig, whatever its joints' local axes. Turns
// are gathered as key poses and written by Finish; translations, scales and expressions are keyed
// at once. Frames count from the action's first. Borrows the rig and the timeline's tracks (whose
// rest values the timeline set) for its lifetime.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/make_character/keyed_tracks.h"
#include "tools/nimbet_import/character_rig.h"

class ActionKeys {
 public:
  ActionKeys(const Rig& rig, KeyedTracks& tracks, FrameRange frames);

  std::int32_t Length() const { return frames_.last - frames_.first + 1; }
  std::int32_t LastFrame() const { return Length() - 1; }

  // The joint's subtree turned by `turn` from the rest pose at `frame`. A turn is taken in the
  // character's space as the parent stands at rest, so a child's turn rides on its parent's. A
  // joint of -1 (a bone the rig lacks) is left alone.
  void Turn(std::int32_t joint, std::int32_t frame, const Quaternion& turn);
  // The joint moved by `offset` (character space, scene units) from its rest place.
  void Move(std::int32_t joint, std::int32_t frame, const Vec3& offset);
  // The joint's subtree squashed: `height` along the local axis nearest the character's up,
  // `width` along the other two, as factors of the rest scale.
  void Squash(std::int32_t joint, std::int32_t frame, double height, double width);

  // The expression's morph targets at `value` (0 to 1) of their weights; nothing for an
  // expression the model lacks.
  void Express(Expression expression, std::int32_t frame, double value);
  bool Has(Expression expression) const;
  // The vowel's mouth shape, or "aa" for a model without it.
  Expression Vowel(Expression wanted) const;
  // Eyes shut from frame to frame + hold, closing and opening over two frames each.
  void Blink(std::int32_t frame, std::int32_t hold = 1);
  // An expression on from..to, fading in and out over `fade` frames.
  void Hold(Expression expression, std::int32_t from, std::int32_t to, double value,
            std::int32_t fade = 3);

  // The mouth opening and closing on syllables from..to, as if talking: mostly "aa", now and then
  // another vowel.
  void Talk(std::int32_t from, std::int32_t to);
  // One whole turn of the joint's subtree about `axis`, easing in from `from` and out at `to`.
  void Spin(std::int32_t joint, std::int32_t from, std::int32_t to, const Vec3& axis);

  // Writes the turns, at rest at the action's first and last frames unless keyed there, with a
  // key every other frame between two key poses far apart (along the shortest way, easing in
  // and out, where the angles' own curves would stray from it); and keys every track that has
  // keys at its rest value at the action's ends where it has none.
  void Finish();

 private:
  // One joint's key poses, with the path between those far apart.
  void KeyTurns(std::int32_t joint, const std::map<std::int32_t, Quaternion>& poses);
  void Key(const std::string& track, std::int32_t frame, double value);

  const Rig& rig_;
  KeyedTracks& tracks_;
  FrameRange frames_;
  std::map<std::int32_t, std::map<std::int32_t, Quaternion>> turns_;  // by joint, then frame
};

// Turns in the character's space, in degrees.
Quaternion Pitch(double degrees);  // about x: positive bows forward
Quaternion Yaw(double degrees);    // about y: positive turns toward the character's left
Quaternion Roll(double degrees);   // about z: positive tilts toward the character's right
Quaternion Turns(double pitch, double yaw, double roll);  // the roll first, the yaw last

// The rotation that takes direction `from` to direction `to` by the shortest way.
Quaternion RotationBetween(const Vec3& from, const Vec3& to);
