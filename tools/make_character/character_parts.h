// The pieces the default character is assembled from, shared by the files that build them: the
// skeleton's plan, the actions' frame ranges, the tracks their key frames go into, and the
// builders of the meshes, cameras and lights, textures, sounds and words. Private to the
// character's files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maths/angles.h"
#include "scene/scene_records.h"
#include "tools/make_character/bone_weights.h"
#include "tools/make_character/camera_and_lights.h"
#include "tools/make_character/character_package.h"
#include "tools/make_character/keyed_tracks.h"
#include "tools/make_character/vec3.h"

namespace character {

// [SECTION] Skeleton

enum Joint : std::int32_t {
  kRoot, kHips, kSpine, kChest, kNeck, kHead, kAhoge,
  kShoulderL, kUpperArmL, kForearmL, kHandL,
  kShoulderR, kUpperArmR, kForearmR, kHandR,
  kUpperLegL, kLowerLegL, kFootL,
  kUpperLegR, kLowerLegR, kFootR,
  kJointCount
};

// The character stands on y = -48 facing +z, its left hand toward +x; its middle is near the
// origin, about which the program turns it.
struct JointPlan {
  const char* name;
  std::int32_t parent;  // -1 for the root
  Vec3 position;        // in the bind pose
  Vec3 orientation;     // joint orientation, degrees
  std::array<double, 6> limits;  // for posing by hand: min x, max x, min y, max y, min z, max z
};
const std::array<JointPlan, kJointCount>& Skeleton();

// A joint's offset from its parent in the parent's frame (the root's: its position).
Vec3 LocalTranslation(Joint joint);

// The segment a joint moves: to its child, or to the given end point.
Bone BoneOf(Joint joint, const Vec3& end);
Bone BoneOf(Joint joint, Joint child);

// [SECTION] The head

// Everything on the head is placed about its centre; the face parts lie on its surface.
inline constexpr Vec3 kHeadCentre{0, 23.5, 0};
inline constexpr Vec3 kHeadRadii{21, 19.5, 19};
// The point of the head's surface at an azimuth (0 the front, growing toward +x) and a polar
// angle (0 the crown), lifted the given distance off it. The jaw narrows a little.
Vec3 HeadPoint(double azimuth, double polar, double lift = 0.0);
// The middle of each eye: left (+x) at +azimuth, right at -azimuth.
inline constexpr double kEyeAzimuth = 0.41;
inline constexpr double kEyePolar = 1.73;

// [SECTION] Actions and their key frames

// Action ids and names: pick meshes start an action by its name, which is also the name of the
// joint a double-click lets the user turn.
enum ActionId : std::int32_t {
  kIdle = 0, kWave = 1, kNod = 2, kHop = 3, kBow = 4, kLookAround = 5, kDance = 6,
  kHeadPat = 7, kTickle = 8, kHighFiveRight = 9, kHighFiveLeft = 10,
  kRandomActionCount = 6,  // random actions are 1..6
  kNewMail = 98, kGreeting = 99,
};

struct ActionPlan {
  ActionId id;
  const char* name;
  FrameRange frames;
  const char* camera;
  const char* sound;  // empty for none
};
const std::vector<ActionPlan>& Actions();
const ActionPlan& ActionOf(ActionId id);
std::int32_t LastFrame();

enum class Channel { TranslateX, TranslateY, TranslateZ, RotateX, RotateY, RotateZ,
                     ScaleX, ScaleY, ScaleZ };
std::string TrackName(const std::string& node, Channel channel);
std::string TrackName(Joint joint, Channel channel);

// The tracks of every animated value, keyed and closed off at the actions' ends.
KeyedTracks Choreography();

// Track names of the values other than joints'.
inline constexpr char kBlinkTrack[] = "blink";
inline constexpr char kMouthTrack[] = "mouthOpen";
inline constexpr char kBlushTrack[] = "blush";
inline constexpr char kHeartTrack[] = "heart";
inline constexpr char kExclaimTrack[] = "exclaim";
inline constexpr char kNotesTrack[] = "notes";
inline constexpr char kCloseupCamera[] = "closeup";

// [SECTION] Model builders

void AddJoints(CharacterModel& model, const KeyedTracks& tracks);
void AddBody(CharacterModel& model);
void AddHead(CharacterModel& model, const KeyedTracks& tracks);
void AddHair(CharacterModel& model);
void AddAccessories(CharacterModel& model, const KeyedTracks& tracks);
void AddPickRegions(CharacterModel& model);
void AddCamerasAndLights(CharacterModel& model, const KeyedTracks& tracks);

// Appends a mesh named name and returns it; the model owns it.
MESH& NewMesh(CharacterModel& model, const std::string& name);

// A material in a few words.
struct Look {
  std::array<float, 3> colour{1, 1, 1};
  float ambient = 0.55f;     // ambient colour as a share of the colour
  float specular = 0.0f;     // grey level of the highlight
  float shininess = 12.0f;
  double outline = 0.0;      // edgeLevel
  std::string texture = "";
  bool doubleSided = true;
};
void ApplyLook(MESH& mesh, const Look& look);

// [SECTION] Art, sounds and words

// The texture file names and embedded texture names the meshes use.
inline constexpr char kFaceTexture[] = "face.tga";
inline constexpr char kFacePartsTexture[] = "face_parts.tga";
inline constexpr char kDressTexture[] = "dress.tga";
inline constexpr char kBlushTexture[] = "blush_lines";

std::vector<TextureFile> PaintTextureFiles();
std::unique_ptr<TEXTURE> PaintEmbeddedBlush();
std::vector<SoundFile> SynthesiseSounds();

// The messages of each action, the one-shot start-up message and the behaviour script.
void AddMessages(ActionTable& actions);
std::u8string StartupMessage();
MessageScript BehaviourScript();

// Code page 932 bytes of one of the character's texts; throws std::logic_error if it has none.
std::string ShiftJis(std::u8string_view text);

}  // namespace character
