// A model turned into the scene's space and records: y up, facing +z with its left hand toward
// +x, its feet on y = -48 and 100 units tall, like the default character. Joints carry their
// rest pose (the model's bind pose); meshes are in world space at that pose, skinned by at most
// four joints each, simplified to the triangle budget; textures are power-of-two TGA files. The
// motions are added afterwards on a timeline (motion_timeline.h) and baked into curves by
// AssembleCharacter (character_assembly.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene_records.h"
#include "tools/make_character/character_package.h"
#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/import_options.h"
#include "tools/nimbet_import/source_model.h"

inline constexpr double kFloorHeight = -48.0;
inline constexpr double kCharacterHeight = 100.0;

enum class JointChannel { TranslateX, TranslateY, TranslateZ, RotateX, RotateY, RotateZ,
                          ScaleX, ScaleY, ScaleZ };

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

struct RigResult {
  std::optional<Rig> rig;
  std::string error;  // one line: why nothing can be made of the model
};

// Sets the report's counts (meshes, triangles before and after simplification, joints, blend
// shapes, textures, humanoid) and adds a line to its dropped list for each thing it leaves out;
// the model reader's own lines (source.dropped) are the caller's to copy.
RigResult BuildRig(const SourceModel& source, const ImportOptions& options, ImportReport& report);

// The name of a joint's channel track ("hips.rotateX"), and of a morph target's weight track,
// named by the target's source mesh and its index there ("morph:3:0"), so that the model's clips
// and expressions, which name targets so, find their track.
std::string JointTrackName(const RigJoint& joint, JointChannel channel);
std::string MorphTrackName(std::int32_t sourceMesh, std::int32_t morph);

// The scene angles (degrees) of joint `index` when its whole subtree is turned by `turn`, a
// rotation in the character's space, about the joint, from the rest pose. The result is the
// equivalent angle triple nearest the rest angles, so that keys between them do not flip, made
// storable (maths/angles.h StorableDegrees).
Vec3 TurnedEuler(const Rig& rig, std::int32_t index, const Quaternion& turn);

// A rotation of `degrees` about a unit axis of the character's space.
Quaternion AxisAngle(const Vec3& axis, double degrees);
