// The default character's head: the face-textured head, the eyes, the eyelids and the mouth with
// their blend shapes (blink, mouth open), and the blush that comes up when it is patted.
#include <cmath>

#include "tools/make_character/character_parts.h"
#include "tools/make_character/shapes.h"

namespace character {
namespace {

// The eyes' size, in radians of the head's surface.
constexpr double kEyeHalfWidth = 0.22;
constexpr double kEyeHalfHeight = 0.31;

constexpr double kMouthPolar = 2.03;
constexpr double kMouthHalfWidth = 0.11;

// A surface over a patch of the face: azimuth(u, v) and polar(u, v) give its points.
SurfaceFunction FacePatch(double lift, std::function<double(double u, double v)> azimuth,
                          std::function<double(double u, double v)> polar) {
  return [=](double u, double v) { return HeadPoint(azimuth(u, v), polar(u, v), lift); };
}

// The eye region of one side (1 the left, at +x), columns left to right as seen from the front.
std::function<double(double, double)> EyeAzimuth(double side, double margin = 0.0) {
  return [=](double u, double) {
    return side * kEyeAzimuth + (2 * u - 1) * (kEyeHalfWidth + margin);
  };
}

// The eyes, textured from the left half of the face parts; the right eye shows it mirrored, so
// that both lashes flick outward.
void AddEyes(CharacterModel& model) {
  MESH& eyes = NewMesh(model, "eyes");
  for (const double side : {1.0, -1.0}) {
    const VertexRange range = AddSurface(
        eyes, 8, 8,
        FacePatch(0.12, EyeAzimuth(side),
                  [](double, double v) { return kEyePolar + (2 * v - 1) * kEyeHalfHeight; }),
        side > 0 ? TextureWindow{0.0, 1.0, 0.5, 0.0} : TextureWindow{0.5, 1.0, 0.0, 0.0});
    WeightToJoint(eyes, range, kHead);
  }
  ApplyLook(eyes, {.specular = 0.4f, .shininess = 30, .texture = kFacePartsTexture});
}

// The eyelids, from the right half of the face parts: skin with the line of a closed eye. Open,
// they are folded into a sliver above the eyes, where their texture is clear; the blink target
// draws them down over the eyes. The program lights every mesh by the normals it was read with,
// so the folded lids take the normals of the closed ones, which match the face beneath.
void AddEyelids(CharacterModel& model) {
  // The right half of the face parts, kept two texels clear of its sides: filtering there would
  // blend in the clear pixels around the eye, or those across the wrap.
  constexpr double kInset = 2.0 / 128.0;
  constexpr TextureWindow kLidWindow{0.5 + kInset, 1.0 - kInset, 1.0 - kInset, kInset};
  const auto lids = [&](const std::string& name, double openness) -> MESH& {
    MESH& mesh = NewMesh(model, name);
    constexpr double kMargin = 0.03;
    const double top = kEyePolar - kEyeHalfHeight - kMargin;
    const double height = 2 * (kEyeHalfHeight + kMargin) * (1.0 - openness);
    for (const double side : {1.0, -1.0}) {
      const VertexRange range = AddSurface(
          mesh, 8, 6,
          FacePatch(0.2, EyeAzimuth(side, kMargin),
                    [=](double, double v) { return top + v * height; }),
          side > 0 ? kLidWindow : TextureWindow{kLidWindow.right, kLidWindow.top,
                                                kLidWindow.left, kLidWindow.bottom});
      WeightToJoint(mesh, range, kHead);
    }
    ApplyLook(mesh, {.texture = kFacePartsTexture});
    return mesh;
  };
  MESH& open = lids("eyelids", 1.0);
  const MESH& closed = lids("eyelids_closed", 0.0);
  open.normals = closed.normals;
}

// The mouth: a small smile, and the open mouth of the blend target.
void AddMouth(CharacterModel& model) {
  const auto mouth = [&](const std::string& name, double open) {
    MESH& mesh = NewMesh(model, name);
    const VertexRange range = AddSurface(
        mesh, 12, 4,
        FacePatch(0.1,
                  [](double u, double) { return (2 * u - 1) * kMouthHalfWidth; },
                  [=](double u, double v) {
                    const double across = 2 * u - 1;
                    const double curve = 1.0 - across * across;
                    // Closed: a thin curve, lower in the middle. Open: a rounded D below it.
                    const double closedTop = kMouthPolar - 0.012 + 0.03 * curve;
                    const double closedBottom = closedTop + 0.028;
                    const double openBottom = closedTop + 0.17 * std::sqrt(curve) + 0.02;
                    return closedTop + v * (closedBottom + (openBottom - closedBottom) * open -
                                            closedTop);
                  }));
    WeightToJoint(mesh, range, kHead);
    ApplyLook(mesh, {.colour = {0.6f, 0.2f, 0.22f}, .ambient = 0.7f});
  };
  mouth("mouth", 0.0);
  mouth("mouth_open", 1.0);
}

void AddBlush(CharacterModel& model, const KeyedTracks& tracks) {
  MESH& blush = NewMesh(model, "blush");
  for (const double side : {1.0, -1.0}) {
    const VertexRange range = AddSurface(
        blush, 6, 4,
        FacePatch(0.18, [=](double u, double) { return side * 0.64 + (2 * u - 1) * 0.15; },
                  [](double, double v) { return 1.98 + (2 * v - 1) * 0.09; }));
    WeightToJoint(blush, range, kHead);
  }
  ApplyLook(blush, {.texture = kBlushTexture});
  blush.opacity = tracks.Curve(kBlushTrack);
}

// Blend shapes: targets are whole meshes of the same positions, hidden by a visibility of 0.
void Blend(CharacterModel& model, const std::string& base, const std::string& target,
           const KeyedTracks& tracks, const std::string& weightTrack) {
  MESH& baseMesh = *model.MeshAt(model.FindMesh(base));
  const std::int32_t targetIndex = model.FindMesh(target);
  baseMesh.blendTargets.push_back(targetIndex);
  baseMesh.blendWeights.push_back(tracks.Curve(weightTrack));
  // The overall weight; the program keeps it but deforms by the targets' weights alone.
  if (!baseMesh.blendEnvelope) baseMesh.blendEnvelope = OneKeyCurve(1.0);
  model.MeshAt(targetIndex)->visibility = OneKeyCurve(0.0);
}

}  // namespace

Vec3 HeadPoint(double azimuth, double polar, double lift) {
  const double jaw = 1.0 - 0.1 * SmoothStep(1.75, 2.9, polar);
  const Vec3 radii{(kHeadRadii.x + lift) * jaw, kHeadRadii.y + lift, (kHeadRadii.z + lift) * jaw};
  return kHeadCentre + EllipsoidPoint(radii, azimuth, polar);
}

void AddHead(CharacterModel& model, const KeyedTracks& tracks) {
  MESH& head = NewMesh(model, "head");
  const VertexRange range = AddSurface(head, 48, 32, [](double u, double v) {
    return HeadPoint(kPi * (2 * u - 1), kPi * v);
  });
  WeightToJoint(head, range, kHead);
  ApplyLook(head, {.specular = 0.05f, .outline = 0.35, .texture = kFaceTexture});
  AddEyes(model);
  AddEyelids(model);
  AddMouth(model);
  AddBlush(model, tracks);
  Blend(model, "eyelids", "eyelids_closed", tracks, kBlinkTrack);
  Blend(model, "mouth", "mouth_open", tracks, kMouthTrack);
}

}  // namespace character
