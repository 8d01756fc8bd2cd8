// The default character's hair: a bob with scalloped bangs, two locks framing the face, and the
// tuft on top (its own joint, so that it bounces).
#include <algorithm>
#include <cmath>

#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

constexpr std::array<float, 3> kHair{0.45f, 0.27f, 0.22f};
constexpr Vec3 kHairRadii = kHeadRadii + Vec3{1.6, 1.9, 2.0};

// Where the hair ends, as a polar angle, at each azimuth: bangs over the forehead in front, cut
// into locks, down to the jaw at the sides and the back.
double HairEnd(double azimuth) {
  const double bangs = 1.28 + 0.17 * std::pow(std::fabs(std::sin(5.5 * azimuth)), 0.6);
  const double bob = 2.05 + 0.04 * std::cos(azimuth);
  return bangs + (bob - bangs) * SmoothStep(0.55, 1.05, std::fabs(azimuth));
}

Look HairLook() {
  return {.colour = kHair, .ambient = 0.6f, .specular = 0.35f, .shininess = 24, .outline = 0.35};
}

void AddBob(CharacterModel& model) {
  MESH& hair = NewMesh(model, "hair");
  const VertexRange range = AddSurface(hair, 64, 24, [](double u, double v) {
    const double azimuth = kPi * (2 * u - 1);
    const double polar = v * HairEnd(azimuth);
    // The bob flips out a little at its ends.
    const double flare = 1.0 + 0.08 * SmoothStep(1.6, 2.1, polar);
    const Vec3 radii{kHairRadii.x * flare, kHairRadii.y, kHairRadii.z * flare};
    return kHeadCentre + EllipsoidPoint(radii, azimuth, polar);
  });
  WeightToJoint(hair, range, kHead);
  ApplyLook(hair, HairLook());
}

// Locks of the bangs over the forehead, pointed at their tips, for a fringe that reads as hair.
void AddFringe(CharacterModel& model) {
  MESH& fringe = NewMesh(model, "fringe");
  for (const double azimuth : {-0.55, -0.18, 0.2, 0.52}) {
    const Vec3 root = kHeadCentre + EllipsoidPoint(kHairRadii, azimuth * 0.6, 0.55);
    const Vec3 middle = kHeadCentre + EllipsoidPoint(kHairRadii + Vec3{0.5, 0.5, 0.5}, azimuth, 1.05);
    const Vec3 tip = kHeadCentre + EllipsoidPoint(kHeadRadii + Vec3{0.9, 0.9, 0.9},
                                                  azimuth * 1.08, 1.47);
    const VertexRange range = AddSurface(
        fringe, 10, 12,
        Sweep([=](double t) {
                const double s = 1 - t;
                return root * (s * s) + middle * (2 * s * t) + tip * (t * t);
              },
              [](double t) { return 3.2 * std::pow(1.0 - t, 0.9) + 0.05; }));
    WeightToJoint(fringe, range, kHead);
  }
  // Without an outline: the locks lie on the bangs, and their shading is enough to set them off.
  Look look = HairLook();
  look.outline = 0.0;
  ApplyLook(fringe, look);
}

// A lock hanging before each ear, curling in toward the cheek at its tip.
void AddLocks(CharacterModel& model) {
  MESH& locks = NewMesh(model, "locks");
  for (const double side : {1.0, -1.0}) {
    const Vec3 top = kHeadCentre + Vec3{side * 17.5, 5, 9};
    const Vec3 bend = kHeadCentre + Vec3{side * 18.5, -8, 10};
    const Vec3 tip = kHeadCentre + Vec3{side * 15.0, -17, 11};
    const VertexRange range = AddSurface(
        locks, 12, 14,
        Sweep([=](double t) {
                const double s = 1 - t;
                return top * (s * s) + bend * (2 * s * t) + tip * (t * t);
              },
              [](double t) { return 3.0 * std::pow(1.0 - t, 0.8) * std::sqrt(std::min(1.0, t * 8 + 0.2)); }));
    WeightToJoint(locks, range, kHead);
  }
  ApplyLook(locks, HairLook());
}

// The tuft: rooted in the hair, rising forward and curling back.
void AddTuft(CharacterModel& model) {
  MESH& tuft = NewMesh(model, "ahoge");
  const Vec3 p0 = kHeadCentre + Vec3{0, 18.5, 1.5};
  const Vec3 p1 = kHeadCentre + Vec3{0.5, 27, 4.5};
  const Vec3 p2 = kHeadCentre + Vec3{1.5, 32, -1.5};
  const Vec3 p3 = kHeadCentre + Vec3{3.5, 29, -4.5};
  const VertexRange range = AddSurface(
      tuft, 10, 16,
      Sweep([=](double t) {
              const double s = 1 - t;
              return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) +
                     p3 * (t * t * t);
            },
            [](double t) { return 1.3 * (1.0 - t) + 0.12; }));
  const Bone bones[] = {BoneOf(kHead, p0), BoneOf(kAhoge, p3)};
  WeightByBoneDistance(tuft, range, bones, 1.0);
  ApplyLook(tuft, HairLook());
}

}  // namespace

void AddHair(CharacterModel& model) {
  AddBob(model);
  AddFringe(model);
  AddLocks(model);
  AddTuft(model);
}

}  // namespace character
