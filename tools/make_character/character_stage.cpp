// What frames the default character besides its meshes: the hidden pick regions that start
// actions when clicked, the bounding box, the two cameras and the three lights.
#include "tools/make_character/camera_and_lights.h"
#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

Vec3 At(Joint joint) { return Skeleton()[joint].position; }

// A pick region: hidden, drawn only in the pick pass, named after the action (and the joint) a
// click on it starts. It follows the part it covers.
MESH& PickRegion(CharacterModel& model, const std::string& name, const std::string& picking) {
  MESH& mesh = NewMesh(model, name);
  mesh.pickingName = picking;
  mesh.visible = false;
  return mesh;
}

}  // namespace

void AddPickRegions(CharacterModel& model) {
  // The head's region takes in the hair and whatever the head wears, so that no hidden piece of
  // equipment stands in front of it in the pick pass.
  MESH& head = PickRegion(model, "pick_head", Skeleton()[kHead].name);
  WeightToJoint(head, AddSurface(head, 16, 12, Ellipsoid(Frame{kHeadCentre + Vec3{0, 2, 0}}, {25, 24.5, 24.5})),
                kHead);

  MESH& body = PickRegion(model, "pick_body", Skeleton()[kChest].name);
  const Bone bodyBones[] = {BoneOf(kChest, kNeck), BoneOf(kSpine, kChest), BoneOf(kHips, kSpine)};
  WeightByBoneDistance(body, AddSurface(body, 16, 12, Capsule({0, 4, 0}, {0, -30, 0}, 10, 13)),
                       bodyBones, 2.5);

  for (const Joint hand : {kHandL, kHandR}) {
    const Joint forearm = hand == kHandL ? kForearmL : kForearmR;
    const Vec3 down = Normalised(At(hand) - At(forearm));
    MESH& region = PickRegion(model, std::string("pick_") + Skeleton()[hand].name,
                              Skeleton()[hand].name);
    WeightToJoint(region,
                  AddSurface(region, 10, 8, Ellipsoid(Frame{At(hand) + down * 1.9}, {4, 4, 4})),
                  hand);
  }

  // The box the program frames the character by; corners only, so that it hides nothing in the
  // pick pass.
  MESH& box = NewMesh(model, "BBX");
  box.isBoundingBox = true;
  box.visible = false;
  AddBoxCorners(box, {-24, -49, -24}, {24, 59, 24});
}

void AddCamerasAndLights(CharacterModel& model, const KeyedTracks& tracks) {
  AddPerspCameraAndLights(model);
  auto closeup = std::make_unique<CAMERA>();
  closeup->name = kCloseupCamera;
  closeup->vfov = 30.0;
  closeup->backgroundColor = {0.95, 0.8, 0.85};
  closeup->translateX = tracks.Curve(TrackName(kCloseupCamera, Channel::TranslateX));
  closeup->translateY = tracks.Curve(TrackName(kCloseupCamera, Channel::TranslateY));
  closeup->translateZ = tracks.Curve(TrackName(kCloseupCamera, Channel::TranslateZ));
  Aim(*closeup, 0.0, 0.0);
  model.AddCamera(std::move(closeup));
}

}  // namespace character
