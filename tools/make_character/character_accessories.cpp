// The default character's accessories and effects: the things the equipment menu puts on and
// takes off (two ribbons, glasses, a scarf, a beret, a star pin), and the heart, the
// exclamation mark and the music notes that some actions show.
#include <cmath>

#include "scene/equipment.h"
#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

// A frame lying on the head at a point: z out from the head, x along it, level.
Frame OnHead(const Vec3& point) {
  // z points from the head centre out through the point, and x is crossed from world up so it lies
  // level; y = z × x completes the frame, running up the head's surface.
  const Vec3 z = Normalised(point - kHeadCentre);
  const Vec3 x = Normalised(Cross({0, 1, 0}, z));
  return {point, x, Cross(z, x), z};
}

// Spins x and y by radians about the frame's own z, keeping origin and z: at π/2 the new x is the
// old y and the new y is the old x reversed.
Frame Turned(const Frame& frame, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {frame.origin, frame.xAxis * c + frame.yAxis * s, frame.yAxis * c - frame.xAxis * s,
          frame.zAxis};
}

// A bow of two loops and a knot, clipped to the hair above the character's left eye.
void AddBow(CharacterModel& model, const std::string& name, const std::array<float, 3>& colour) {
  MESH& bow = NewMesh(model, name);
  const Frame frame = Turned(OnHead(kHeadCentre + Vec3{12.5, 16.5, 10}), 0.35);
  // side +1 draws one loop and −1 its mirror image, both running outward along x from the knot at
  // the frame's origin.
  for (const double side : {1.0, -1.0}) {
    AddSurface(bow, 24, 10, Puff(frame, [=](double angle) {
      // Narrow at the knot, round at the far end; mirrored loops run the other way round.
      const double a = side > 0 ? angle : -angle;
      // At angle 0 the curve reaches 9.7 along x at full width; at π it comes back to 0.3 with
      // widen 0.45, so each loop pinches at the knot.
      const double along = 5.0 + 4.7 * std::cos(a);
      const double widen = 0.45 + 0.55 * (1 + std::cos(a)) / 2;
      return Vec3{side * along, 4.2 * std::sin(a) * widen, 0};
    }, 2.0));
  }
  AddSurface(bow, 12, 8, Ellipsoid(frame, {2.3, 2.6, 2.2}));
  // Called after every surface is added, so the range covers all of the bow's positions and the
  // whole bow moves with the head.
  WeightToJoint(bow, {0, static_cast<std::int32_t>(bow.positions.size())}, kHead);
  ApplyLook(bow, {.colour = colour, .specular = 0.4f, .shininess = 20, .outline = 0.25});
}

void AddGlasses(CharacterModel& model) {
  MESH& glasses = NewMesh(model, "glasses");
  std::array<Vec3, 2> inner;
  for (const double side : {1.0, -1.0}) {
    const Vec3 eye = HeadPoint(side * kEyeAzimuth, kEyePolar, 2.3);
    const Frame ring = OnHead(eye);
    // Lying in the plane of the face: the torus's axis along the frame's z.
    AddSurface(glasses, 24, 6, Torus({ring.origin, ring.xAxis, ring.zAxis, ring.yAxis * -1.0},
                                     5.0, 0.4));
    // The temple arm runs from the ring's outer edge to a point beside and just behind the head
    // centre.
    AddSurface(glasses, 6, 8, Capsule(ring.Point({side * 5.0, 0.5, 0}),
                                      kHeadCentre + Vec3{side * 21.5, 1.5, -2}, 0.35, 0.3));
    // The ring's inner edge, toward the other eye: inner[0] holds the +1 side and inner[1] the −1
    // side, and the bridge below joins them.
    inner[side > 0 ? 0 : 1] = ring.Point({-side * 5.0, 0.3, 0});
  }
  AddSurface(glasses, 6, 8, Capsule(inner[0], inner[1], 0.35, 0.35));
  WeightToJoint(glasses, {0, static_cast<std::int32_t>(glasses.positions.size())}, kHead);
  ApplyLook(glasses, {.colour = {0.55f, 0.12f, 0.18f}, .specular = 0.6f, .shininess = 40});
}

void AddScarf(CharacterModel& model) {
  MESH& scarf = NewMesh(model, "scarf");
  AddSurface(scarf, 32, 10, Torus(Frame{{0, 5.2, 0.2}}, 5.6, 2.3));
  AddSurface(scarf, 10, 12, Capsule({4, 4, 6.5}, {5.5, -7, 8.2}, 2.0, 1.7));
  // With two bones, each position keeps at most two influences; a bone 2 units farther than the
  // nearest still gets about 0.37 before scaling.
  const Bone bones[] = {BoneOf(kNeck, kHead), BoneOf(kChest, kNeck)};
  WeightByBoneDistance(scarf, {0, static_cast<std::int32_t>(scarf.positions.size())}, bones, 2.0);
  ApplyLook(scarf, {.colour = {0.98f, 0.78f, 0.3f}, .specular = 0.1f, .outline = 0.3});
}

void AddBeret(CharacterModel& model) {
  MESH& beret = NewMesh(model, "beret");
  // Centred 19.5 above the head centre and tilted 0.25 radians. The ellipsoid is flat, 4.6 high
  // against 16 and 15 across, and the capsule is the small stem on top.
  const Frame tilted = Turned(Frame{kHeadCentre + Vec3{-3, 19.5, -1.5}}, 0.25);
  AddSurface(beret, 32, 12, Ellipsoid(tilted, {16, 4.6, 15}));
  AddSurface(beret, 8, 6, Capsule(tilted.Point({0, 4.2, 0}), tilted.Point({0, 6.2, 0}), 0.8, 0.6));
  WeightToJoint(beret, {0, static_cast<std::int32_t>(beret.positions.size())}, kHead);
  ApplyLook(beret, {.colour = {0.85f, 0.3f, 0.42f}, .specular = 0.1f, .outline = 0.3});
}

Vec3 StarPoint(double angle) {
  // Five rounded points.
  const double radius = 1.3 + 1.5 * std::pow((1 + std::cos(5 * angle)) / 2, 1.5);
  return {radius * std::sin(angle), radius * std::cos(angle), 0};
}

void AddStarPin(CharacterModel& model) {
  MESH& star = NewMesh(model, "star_pin");
  AddSurface(star, 60, 8,
             Puff(OnHead(kHeadCentre + Vec3{-14.5, 11, 12.5}),
                  [](double angle) { return StarPoint(-angle); }, 0.9));
  WeightToJoint(star, {0, static_cast<std::int32_t>(star.positions.size())}, kHead);
  ApplyLook(star, {.colour = {1.0f, 0.84f, 0.25f}, .specular = 0.5f, .shininess = 30,
                   .outline = 0.2});
  star.incandescence = {0.25f, 0.2f, 0.05f, 1.0f};
}

// Effects: meshes that an action shows through their visibility curve.
void ShowOnly(MESH& mesh, const KeyedTracks& tracks, const std::string& track) {
  // The mesh's visibility curve is replaced by that track's curve, so the track's keys decide when
  // the effect shows.
  mesh.visibility = tracks.Curve(track);
}

void AddHeart(CharacterModel& model, const KeyedTracks& tracks) {
  MESH& heart = NewMesh(model, "heart");
  AddSurface(heart, 48, 10, Puff(Turned(Frame{kHeadCentre + Vec3{17, 23, 4}}, -0.3), [](double angle) {
    // The classic heart curve, turned to run counter-clockwise, scaled to about 7 wide.
    const double t = -angle;
    // x spans ±16, and y is 5 at t 0, the notch, and −17 at t π, the point; multiplied by 0.22,
    // the heart is about 7 wide.
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    return Vec3{x * 0.22, y * 0.22, 0};
  }, 1.6));
  WeightToJoint(heart, {0, static_cast<std::int32_t>(heart.positions.size())}, kHead);
  ApplyLook(heart, {.colour = {1.0f, 0.42f, 0.58f}, .specular = 0.5f, .shininess = 30,
                    .outline = 0.25});
  heart.incandescence = {0.3f, 0.08f, 0.12f, 1.0f};
  ShowOnly(heart, tracks, kHeartTrack);
}

void AddExclamation(CharacterModel& model, const KeyedTracks& tracks) {
  MESH& mark = NewMesh(model, "exclaim");
  const Frame frame = Turned(Frame{kHeadCentre + Vec3{-17, 24, 3}}, 0.3);
  AddSurface(mark, 12, 12, Capsule(frame.Point({0, 6, 0}), frame.Point({0, 0, 0}), 1.6, 0.8));
  // The dot gets an unturned frame because its three radii are equal and the tilt would not change
  // it; only its centre, 3 below the bar's foot, follows the turned frame.
  AddSurface(mark, 12, 8, Ellipsoid(Frame{frame.Point({0, -3, 0})}, {1.1, 1.1, 1.1}));
  WeightToJoint(mark, {0, static_cast<std::int32_t>(mark.positions.size())}, kHead);
  ApplyLook(mark, {.colour = {1.0f, 0.25f, 0.2f}, .specular = 0.4f, .outline = 0.25});
  mark.incandescence = {0.3f, 0.05f, 0.05f, 1.0f};
  ShowOnly(mark, tracks, kExclaimTrack);
}

void AddNotes(CharacterModel& model, const KeyedTracks& tracks) {
  MESH& notes = NewMesh(model, "notes");
  // Two notes on opposite sides of the head. Each has a head, a stem at x 1.4 rising from 0.2 to
  // 6.5, and a flag sloping down from the stem's top to (3.4, 4.0).
  for (const Vec3& at : {Vec3{18, 18, 3}, Vec3{-19, 24, 2}}) {
    const Frame frame = Turned(Frame{kHeadCentre + at}, -0.25);
    AddSurface(notes, 12, 8, Ellipsoid(frame, {1.6, 1.2, 1.0}));
    AddSurface(notes, 6, 8, Capsule(frame.Point({1.4, 6.5, 0}), frame.Point({1.4, 0.2, 0}), 0.3, 0.3));
    AddSurface(notes, 6, 8, Capsule(frame.Point({1.4, 6.5, 0}), frame.Point({3.4, 4.0, 0}), 0.35, 0.25));
  }
  WeightToJoint(notes, {0, static_cast<std::int32_t>(notes.positions.size())}, kHead);
  ApplyLook(notes, {.colour = {0.35f, 0.4f, 0.95f}, .specular = 0.4f, .outline = 0.2});
  notes.incandescence = {0.05f, 0.08f, 0.25f, 1.0f};
  ShowOnly(notes, tracks, kNotesTrack);
}

std::unique_ptr<EquipmentItem> Item(const std::u8string& name, const std::string& mesh,
                                    EquipmentCategory* parent) {
  auto item = std::make_unique<EquipmentItem>(ShiftJis(name), parent);
  // The item names the mesh it puts on; this name must match one given to NewMesh, such as
  // ribbon_red.
  item->meshNames.insert(mesh);
  return item;
}

// Ribbons: one at a time, always one. Small things: any of them. Hats: at most one. The star
// pin on its own.
std::unique_ptr<EquipmentCategory> Wardrobe() {
  auto root = std::make_unique<EquipmentCategory>(ShiftJis(u8"きせかえ"));
  root->selectMode = EquipmentCategory::kSelectMulti;

  auto ribbons = std::make_unique<EquipmentCategory>(ShiftJis(u8"リボン"), root.get());
  ribbons->selectMode = EquipmentCategory::kSelectExclusive;
  ribbons->AddChild(Item(u8"赤いリボン", "ribbon_red", ribbons.get()));
  ribbons->AddChild(Item(u8"青いリボン", "ribbon_blue", ribbons.get()));
  // The red ribbon starts selected, found by the same converted name its item was given.
  ribbons->selected.insert(ShiftJis(u8"赤いリボン"));

  auto extras = std::make_unique<EquipmentCategory>(ShiftJis(u8"こもの"), root.get());
  extras->selectMode = EquipmentCategory::kSelectMulti;
  extras->AddChild(Item(u8"めがね", "glasses", extras.get()));
  extras->AddChild(Item(u8"マフラー", "scarf", extras.get()));

  auto hats = std::make_unique<EquipmentCategory>(ShiftJis(u8"ぼうし"), root.get());
  hats->selectMode = EquipmentCategory::kSelectSingle;
  hats->AddChild(Item(u8"ベレー帽", "beret", hats.get()));

  // The children are moved in only after they are filled. The parent pointers handed to their
  // items stay valid, since moving a unique_ptr does not move the object it owns.
  root->AddChild(std::move(ribbons));
  root->AddChild(std::move(extras));
  root->AddChild(std::move(hats));
  root->AddChild(Item(u8"星のピン", "star_pin", root.get()));
  root->selected.insert(ShiftJis(u8"星のピン"));
  return root;
}

}  // namespace

// The meshes are made before the wardrobe, whose items refer to them by name; only the effects
// take tracks, for their visibility.
void AddAccessories(CharacterModel& model, const KeyedTracks& tracks) {
  AddBow(model, "ribbon_red", {0.92f, 0.22f, 0.32f});
  AddBow(model, "ribbon_blue", {0.25f, 0.5f, 0.95f});
  AddStarPin(model);
  AddGlasses(model);
  AddScarf(model);
  AddBeret(model);
  AddHeart(model, tracks);
  AddExclamation(model, tracks);
  AddNotes(model, tracks);
  model.SetEquipmentRoot(Wardrobe());
}

}  // namespace character
