#include "render/frame_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "anim/joint_pose.h"
#include "maths/curve.h"
#include "scene/scene_records.h"

namespace {

constexpr double kDefaultFieldOfView = 54.0;  // degrees, vertical
constexpr int kDefaultDepth = 500;
constexpr int kCameraDepth = 600;
// The default view's near plane sits this far in front of the point the view is pulled back to,
// the camera view's this far in front of the camera's own distance.
constexpr double kDefaultNearMargin = 100.0;
constexpr double kCameraNearMargin = 200.0;
// Head-coupled view: the screen is a window one display height high, the near plane half a
// display height from the head, and scene units are 1/75 of the display height.
constexpr double kHeadNearPlane = 0.5;
constexpr double kHeadFarPlane = 600.0;
constexpr double kSceneUnitsPerDisplayHeight = 75.0;
constexpr double kSmallestHeadDistance = 1e-6;

// (int) of a distance that a scene file may make huge or NaN: held within the int range.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, kLowest, kHighest));
}

DepthRange RangeFrom(double nearDistance, int depth) {
  const int nearPlane = std::max(1, TruncateToInt(nearDistance));
  const int farPlane =
      nearPlane > std::numeric_limits<int>::max() - depth ? nearPlane : nearPlane + depth;
  return {nearPlane, farPlane};
}

double CurveOr(const std::unique_ptr<ANIM>& curve, std::int32_t frame) {
  return curve ? EvaluateCurve(*curve, frame) : 0.0;
}

void Perspective(double fieldOfView, double aspect, const DepthRange& depth, Matrix4& m) {
  const double focal = 1.0 / std::tan(fieldOfView * std::numbers::pi / 360.0);
  const double nearPlane = depth.nearPlane;
  const double farPlane = depth.farPlane;
  SetZero(m);
  m(0, 0) = focal / aspect;
  m(1, 1) = focal;
  m(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  m(2, 3) = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
  m(3, 2) = -1.0;
}

void Frustum(double left, double right, double bottom, double top, double nearPlane,
             double farPlane, Matrix4& m) {
  SetZero(m);
  m(0, 0) = 2.0 * nearPlane / (right - left);
  m(0, 2) = (right + left) / (right - left);
  m(1, 1) = 2.0 * nearPlane / (top - bottom);
  m(1, 2) = (top + bottom) / (top - bottom);
  m(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  m(2, 3) = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
  m(3, 2) = -1.0;
}

void PostTranslate(Matrix4& m, double x, double y, double z) {
  Matrix4 factor;
  SetTranslation(x, y, z, factor);
  PostMultiply(m, factor);
}

// The screen seen from the head: an off-axis frustum through the screen's edges, and a view
// from the head straight at the screen's plane, in display-height units.
FrameView HeadCoupledView(const HeadPosition& head, int width, int height) {
  FrameView frame;
  frame.headTracked = true;
  const double aspect =
      height > 0 ? static_cast<double>(static_cast<float>(width) / static_cast<float>(height))
                 : 1.0;
  const double scale = kHeadNearPlane / head.z;
  Frustum((-aspect / 2 - head.x) * scale, (aspect / 2 - head.x) * scale, (-0.5 - head.y) * scale,
          (0.5 - head.y) * scale, kHeadNearPlane, kHeadFarPlane, frame.projection);

  // Looking along −z from the head, with y up, is a plain translation by −head.
  SetTranslation(-head.x, -head.y, -head.z, frame.view);
  Matrix4 toDisplayUnits;
  const double unit = static_cast<double>(static_cast<float>(1.0 / kSceneUnitsPerDisplayHeight));
  SetScaling(unit, unit, unit, toDisplayUnits);
  PostMultiply(frame.view, toDisplayUnits);
  return frame;
}

FrameView DefaultView(const ViewInputs& inputs) {
  FrameView frame;
  const auto& offset = inputs.viewTranslation;
  Perspective(kDefaultFieldOfView, inputs.aspect, DefaultDepthRange(offset[2]), frame.projection);
  PostTranslate(frame.projection, offset[0], offset[1], offset[2]);
  SetIdentity(frame.view);
  return frame;
}

FrameView CameraView(CAMERA& camera, const ViewInputs& inputs) {
  FrameView frame;
  const auto& offset = inputs.viewTranslation;
  const Vector4 position = NodeTranslation(camera, inputs.frame);
  Perspective(camera.vfov, inputs.aspect, CameraDepthRange(position.z, offset[2]),
              frame.projection);
  PostTranslate(frame.projection, offset[0], offset[1], offset[2]);
  Matrix4 turn;
  SetRotationX(-CurveOr(camera.rotateX, inputs.frame), turn);
  PostMultiply(frame.projection, turn);
  SetRotationY(-CurveOr(camera.rotateY, inputs.frame), turn);
  PostMultiply(frame.projection, turn);
  SetRotationZ(-CurveOr(camera.rotateZ, inputs.frame), turn);
  PostMultiply(frame.projection, turn);
  PostTranslate(frame.projection, -position.x, -position.y, -position.z);
  SetIdentity(frame.view);
  return frame;
}

}  // namespace

bool IsHeadInFront(const HeadPosition& head) {
  return std::fabs(head.z) >= kSmallestHeadDistance && head.z > 0.0;
}

FrameView ViewForFrame(const ViewInputs& inputs) {
  if (inputs.head && IsHeadInFront(*inputs.head)) {
    return HeadCoupledView(*inputs.head, inputs.width, inputs.height);
  }
  if (inputs.camera) return CameraView(*inputs.camera, inputs);
  return DefaultView(inputs);
}

DepthRange DefaultDepthRange(float viewZ) {
  return RangeFrom(-static_cast<double>(viewZ) - kDefaultNearMargin, kDefaultDepth);
}

DepthRange CameraDepthRange(double cameraZ, float viewZ) {
  return RangeFrom(cameraZ - viewZ - kCameraNearMargin, kCameraDepth);
}

Matrix4 CharacterTurn(const std::array<float, 3>& centre, float pitch, float yaw) {
  Matrix4 turn;
  SetTranslation(centre[0], centre[1], centre[2], turn);
  Matrix4 factor;
  SetRotationX(pitch, factor);
  PostMultiply(turn, factor);
  SetRotationY(yaw, factor);
  PostMultiply(turn, factor);
  PostTranslate(turn, -centre[0], -centre[1], -centre[2]);
  return turn;
}
