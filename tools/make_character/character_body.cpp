// The default character's body: a dress with a collar and puffed sleeves, arms with hands, legs
// in white tights with shoes, and the neck; each skinned to the bones it follows.
#include <cmath>

#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

// Fractions from 0 to 1. kSkin matches the face texture's skin, so the arms, hands and neck meet
// the head in one colour.
constexpr std::array<float, 3> kSkin{1.0f, 0.86f, 0.77f};
constexpr std::array<float, 3> kTights{0.97f, 0.96f, 0.95f};
constexpr std::array<float, 3> kShoes{0.62f, 0.16f, 0.2f};
constexpr std::array<float, 3> kCollar{0.99f, 0.98f, 0.96f};
// A single outline width for each body part that sets one; the neck sets none.
constexpr double kOutline = 0.35;

Vec3 At(Joint joint) { return Skeleton()[joint].position; }

void AddDress(CharacterModel& model) {
  MESH& dress = NewMesh(model, "dress");
  // From the neckline over the shoulders and the waist to the hem, which waves a little.
  const auto profile = SmoothProfile({{3.4, 4.6}, {6.6, 3.2}, {8.4, 1.0}, {8.1, -4.0},
                                      {7.0, -11.0}, {8.6, -15.5}, {12.5, -24.0}, {15.5, -32.0}});
  // The texture window runs 0 to 6 across and 0 to 4 down, so the seamless dotted texture repeats
  // six times around the dress and four times down it.
  const VertexRange range =
      AddSurface(dress, 48, 28,
                 Revolve(Frame{}, [&](double u, double v) {
                   RevolveProfile at = profile(v);
                   // Only the last quarter of the profile waves: SmoothStep is 0 up to v = 0.75
                   // and 1 at the hem, where sin(14πu) gives seven ripples of 0.7 round the turn.
                   at.radius += 0.7 * std::sin(14 * kPi * u) * SmoothStep(0.75, 1.0, v);
                   return at;
                 }, 0.82),
                 {0.0, 4.0, 6.0, 0.0});
  const Bone bones[] = {BoneOf(kChest, kNeck), BoneOf(kSpine, kChest), BoneOf(kHips, kSpine)};
  WeightByBoneDistance(dress, range, bones, 2.5);
  ApplyLook(dress, {.specular = 0.15f, .shininess = 10, .outline = kOutline,
                    .texture = kDressTexture});

  // A white collar round the neckline, open in front.
  MESH& collar = NewMesh(model, "collar");
  const VertexRange collarRange = AddSurface(
      collar, 48, 4, Revolve(Frame{{0, 0.1, 0.2}}, [](double u, double v) -> RevolveProfile {
        const double azimuth = kPi * (2 * u - 1);
        // A narrow dip at u = 0.5: 3.2 at azimuth 0 but about 0.14 at ±0.5, so the outer edge
        // pulls in from 8.8 to 5.6 only there.
        const double notch = 3.2 * std::exp(-(azimuth * azimuth) / 0.08);
        const double outer = 8.8 - notch;
        // Across v the collar slopes out and down, from radius 3.4 at height 5.2 to the outer edge
        // at height 2.6.
        return {3.4 + (outer - 3.4) * v, 5.2 - 2.6 * v};
      }, 0.84));
  WeightToJoint(collar, collarRange, kChest);
  ApplyLook(collar, {.colour = kCollar, .specular = 0.1f, .outline = kOutline});
}

// side: 1 for the left arm (+x), -1 for the right.
void AddArm(CharacterModel& model, double side) {
  const bool left = side > 0;
  const Joint upperArm = left ? kUpperArmL : kUpperArmR;
  const Joint forearm = left ? kForearmL : kForearmR;
  const Joint hand = left ? kHandL : kHandR;
  const Joint shoulder = left ? kShoulderL : kShoulderR;
  // Points from the forearm joint to the hand; the sleeve and hand are placed along it with their
  // Y axis pointing back up the arm.
  const Vec3 down = Normalised(At(hand) - At(forearm));
  const std::string suffix = left ? "_L" : "_R";

  MESH& arm = NewMesh(model, "arm" + suffix);
  const VertexRange armRange =
      AddSurface(arm, 16, 18, Capsule(At(upperArm), At(hand), 1.9, 1.45));
  const Bone armBones[] = {BoneOf(upperArm, forearm), BoneOf(forearm, hand)};
  WeightByBoneDistance(arm, armRange, armBones, 1.2);
  ApplyLook(arm, {.colour = kSkin, .specular = 0.05f, .outline = kOutline});

  MESH& sleeve = NewMesh(model, "sleeve" + suffix);
  const VertexRange sleeveRange = AddSurface(
      sleeve, 20, 14,
      Ellipsoid(Frame::AlongY(At(upperArm) + down * 1.6, down * -1.0), {3.7, 3.5, 3.7}),
      {0.0, 1.0, 2.0, 0.0});
  const Bone sleeveBones[] = {BoneOf(shoulder, upperArm), BoneOf(upperArm, forearm)};
  WeightByBoneDistance(sleeve, sleeveRange, sleeveBones, 0.8);
  ApplyLook(sleeve, {.specular = 0.15f, .shininess = 10, .outline = kOutline,
                     .texture = kDressTexture});

  MESH& palm = NewMesh(model, "hand" + suffix);
  const VertexRange handRange = AddSurface(
      palm, 16, 12, Ellipsoid(Frame::AlongY(At(hand) + down * 1.9, down * -1.0), {2.3, 2.6, 2.0}));
  WeightToJoint(palm, handRange, hand);
  ApplyLook(palm, {.colour = kSkin, .specular = 0.05f, .outline = kOutline});
}

void AddLeg(CharacterModel& model, double side) {
  const bool left = side > 0;
  const Joint upperLeg = left ? kUpperLegL : kUpperLegR;
  const Joint lowerLeg = left ? kLowerLegL : kLowerLegR;
  const Joint foot = left ? kFootL : kFootR;
  const std::string suffix = left ? "_L" : "_R";

  MESH& leg = NewMesh(model, "leg" + suffix);
  const VertexRange legRange = AddSurface(leg, 16, 16, Capsule(At(upperLeg), At(foot), 2.5, 1.9));
  const Bone legBones[] = {BoneOf(upperLeg, lowerLeg), BoneOf(lowerLeg, foot)};
  WeightByBoneDistance(leg, legRange, legBones, 1.5);
  ApplyLook(leg, {.colour = kTights, .specular = 0.1f, .outline = kOutline});

  MESH& shoe = NewMesh(model, "shoe" + suffix);
  const VertexRange shoeRange = AddSurface(
      shoe, 20, 12, Ellipsoid(Frame{At(foot) + Vec3{0, -1.6, 1.4}}, {2.9, 2.3, 4.3}));
  WeightToJoint(shoe, shoeRange, foot);
  ApplyLook(shoe, {.colour = kShoes, .ambient = 0.6f, .specular = 0.7f, .shininess = 40,
                   .outline = kOutline});
}

}  // namespace

MESH& NewMesh(CharacterModel& model, const std::string& name) {
  auto mesh = std::make_unique<MESH>();
  mesh->name = name;
  // The reference stays valid after the move: the model takes the unique_ptr, and the MESH it owns
  // keeps its address.
  MESH& added = *mesh;
  model.AddMesh(std::move(mesh));
  return added;
}

void ApplyLook(MESH& mesh, const Look& look) {
  mesh.textureName = look.texture;
  // The texture shows through a white colour: the program multiplies the two.
  const std::array<float, 3> colour = look.texture.empty() ? look.colour
                                                           : std::array<float, 3>{1, 1, 1};
  mesh.color = {colour[0], colour[1], colour[2], 1.0f};
  // Ambient is the chosen colour scaled by look.ambient; for a textured mesh that is a grey of
  // that level.
  mesh.ambientColor = {colour[0] * look.ambient, colour[1] * look.ambient,
                       colour[2] * look.ambient, 1.0f};
  // At zero or below, the mesh's specular colour is left untouched.
  if (look.specular > 0.0f) {
    mesh.specularColor = {look.specular, look.specular, look.specular, 1.0f};
  }
  mesh.cosinePower = look.shininess;
  mesh.edgeLevel = look.outline;
  mesh.doubleSided = look.doubleSided ? 1 : 0;
}

void AddBody(CharacterModel& model) {
  // Meshes are appended in this order, which fixes their indices in the model.
  AddLeg(model, 1);
  AddLeg(model, -1);
  AddDress(model);
  AddArm(model, 1);
  AddArm(model, -1);
  MESH& neck = NewMesh(model, "neck");
  // Runs from height 8 down to 2, set 0.6 back on z, widening from 2.5 to 2.6.
  const VertexRange neckRange = AddSurface(neck, 16, 10, Capsule({0, 8, -0.6}, {0, 2, -0.6},
                                                                 2.5, 2.6));
  const Bone neckBones[] = {BoneOf(kNeck, kHead), BoneOf(kChest, kNeck)};
  WeightByBoneDistance(neck, neckRange, neckBones, 1.0);
  ApplyLook(neck, {.colour = kSkin, .specular = 0.05f});
}

}  // namespace character
