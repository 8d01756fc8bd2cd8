// Rigs made by hand for the generated motions' tests, the motions and words made for them, and
// their joints posed as the program poses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene_records.h"
#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/motion_timeline.h"
#include "xml/code_pages_iconv.h"

enum class Arms { Level, Hanging };

// A humanoid 100 units tall standing on y = -48, facing +z with its left toward +x, its arms level
// with its shoulders or hanging by its sides, with a head top above its head, pick regions for
// its head, body, arms and legs, and a face that blinks, says "aa" and "ih" and smiles. With
// `oddAxes` each joint's rest rotation is a quarter turn about a slanting axis, a different one
// from its parent's, so that no joint's axes line up with the character's, as rigs from
// different tools have them in their own ways; the joints stand in the same places either way.
Rig HumanoidRig(Arms arms = Arms::Level, bool oddAxes = false);
// A creature: a body with a neck, a head and a tail, and a second, smaller root; one pick region.
Rig GentleRig(bool oddAxes = false);
std::vector<Rig> BothKindsOfRig();

std::int32_t Bone(const Rig& rig, HumanBone bone);

// The generated motions and words of a rig.
struct Generated {
  explicit Generated(Rig made, ImportOptions options = {}, std::int32_t firstRandomId = 1);

  std::vector<const ActionRecord*> Actions() const;  // those defined
  const ActionRecord* Named(const std::string& name) const;

  Rig rig;
  MotionTimeline timeline;
  IconvCodePages codePages;
  CharacterPackage character;
  std::int32_t count = 0;  // what AddGeneratedMotions returned
};

// The rig's joints as the program poses them, their curves baked from the timeline's tracks.
class Puppet {
 public:
  explicit Puppet(const Generated& generated);

  void Pose(std::int32_t frame);
  std::vector<Matrix4> WorldMatrices() const;
  Vec3 Place(std::int32_t joint) const;

 private:
  std::vector<std::unique_ptr<JOINT>> joints_;
};
