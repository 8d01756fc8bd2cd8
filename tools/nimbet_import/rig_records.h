// The rig a model is turned into, in the scene's space (character_rig.h tells how): its joints
// with their rest pose, its humanoid map and expressions, its pick regions, and the model's
// records it holds until AssembleCharacter moves them into the character. Shared by the rig's
// builder and the files that build its parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene_records.h"
#include "tools/make_character/character_package.h"
#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/source_model.h"

inline constexpr double kFloorHeight = -48.0;
inline constexpr double kCharacterHeight = 100.0;

struct RigJoint {
  std::string name;           // unique among the joints and storable in a scene file
  std::int32_t parent = -1;   // an earlier joint, or -1
  std::int32_t sourceNode = -1;
  Vec3 restTranslation;       // from the parent, scene units
  Quaternion restRotation;    // relative to the parent
  Vec3 restScale{1, 1, 1};
  Vec3 restEuler;             // restRotation as the scene's angles, degrees
  Vec3 worldPosition;         // in the rest pose
  Quaternion worldRotation;
  std::array<double, 6> limits{};  // posing by hand: min x, max x, min y, max y, min z, max z
};

enum class BodyPart { Head, Body, Arms, Legs };

// A hidden mesh covering a part of the body; a right-click on it starts the action named
// `action`, which is also the joint a double-click lets the user turn.
struct PickRegion {
  BodyPart part = BodyPart::Body;
  std::string mesh;    // "pick_head", "pick_body", "pick_arms", "pick_legs"
  std::string action;  // a joint's name
};

// A morph target's weight curve is the track of this name; an expression drives several.
struct MorphTrack {
  std::string track;
  double weight = 1.0;  // the track's value with the expression fully on
};

struct Rig {
  std::vector<RigJoint> joints;
  std::array<std::int32_t, static_cast<std::size_t>(HumanBone::Count)> human;  // joint or -1
  bool humanoid = false;  // hips, spine, head, both arms and both legs were found
  std::array<std::vector<MorphTrack>, static_cast<std::size_t>(Expression::Count)> expressions;

  // The model's records, moved into the character by AssembleCharacter: visible meshes first,
  // then blend targets, pick regions and the bounding box. morphTracks[i] names the weight track
  // of each of meshes[i]'s blend targets, in the order of its blendTargets.
  std::vector<std::unique_ptr<MESH>> meshes;
  std::vector<std::vector<std::string>> morphTracks;
  std::vector<PickRegion> picks;
  std::vector<TextureFile> textures;

  // Source node index to joint index, -1 for nodes that did not become joints.
  std::vector<std::int32_t> jointOfNode;
  // The conversion from the file's space to the scene's: scene = scale · (turn · file) + shift.
  double scale = 1.0;
  Quaternion turn;
  Vec3 shift;

  Rig() { human.fill(-1); }
};
