#include "tools/nimbet_import/rig_space.h"

#include <array>
#include <cmath>
#include <optional>

#include "tools/nimbet_import/rotation.h"

namespace {

constexpr std::array<Vec3, 6> kAxes{
    {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};

// The file's axis nearest a direction, among those across `across` (all of them for a zero
// `across`); none for a direction of no length.
std::optional<Vec3> NearestAxis(const Vec3& direction, const Vec3& across = {}) {
  if (!(Length(direction) > 0.0)) return std::nullopt;
  std::optional<Vec3> nearest;
  double best = -std::numeric_limits<double>::infinity();
  for (const Vec3& axis : kAxes) {
    if (std::fabs(Dot(axis, across)) > 0.5) continue;
    const double along = Dot(axis, direction);
    if (along > best) {
      best = along;
      nearest = axis;
    }
  }
  return nearest;
}

// The rotation taking `left` to +x and `up` to +y (and so left × up, the front, to +z): the
// matrix whose rows are those three axes.
Quaternion TurnOfAxes(const Vec3& left, const Vec3& up) {
  const Vec3 front = Cross(left, up);
  const Matrix4x4 rows{left.x,  left.y,  left.z,  0, up.x, up.y, up.z, 0,
                       front.x, front.y, front.z, 0, 0,    0,    0,    1};
  return Decompose(rows).rotation;
}

Vec3 Translation(const Matrix4x4& m) { return {m[3], m[7], m[11]}; }

std::optional<Quaternion> HumanoidTurn(const Rig& rig, std::span<const Matrix4x4> bindWorlds) {
  const auto at = [&](HumanBone bone) {
    return Translation(
        bindWorlds[static_cast<std::size_t>(rig.human[static_cast<std::size_t>(bone)])]);
  };
  const std::optional<Vec3> up = NearestAxis(at(HumanBone::Head) - at(HumanBone::Hips));
  if (!up) return std::nullopt;
  // The legs tell the sides apart when the arms do not (both upper arms at one point).
  std::optional<Vec3> left =
      NearestAxis(at(HumanBone::LeftUpperArm) - at(HumanBone::RightUpperArm), *up);
  if (!left) left = NearestAxis(at(HumanBone::LeftUpperLeg) - at(HumanBone::RightUpperLeg), *up);
  if (!left) return std::nullopt;
  return TurnOfAxes(*left, *up);
}

// Without bones to go by: the file's up axis, the model facing what the conventions of such
// files say is the front (z-up tools put it toward -y). An axis pointing down is the same
// convention turned over about the model's left.
Quaternion ConventionalTurn(UpAxis up, bool facesMinusZ) {
  Quaternion turn;
  switch (up) {
    case UpAxis::X:
      turn = TurnOfAxes({0, -1, 0}, {1, 0, 0});
      break;
    case UpAxis::MinusX:
      turn = TurnOfAxes({0, -1, 0}, {-1, 0, 0});
      break;
    case UpAxis::MinusY:
      turn = TurnOfAxes({1, 0, 0}, {0, -1, 0});
      break;
    case UpAxis::Z:
      turn = TurnOfAxes({1, 0, 0}, {0, 0, 1});
      break;
    case UpAxis::MinusZ:
      turn = TurnOfAxes({1, 0, 0}, {0, 0, -1});
      break;
    case UpAxis::Y:
    case UpAxis::Unknown:
      break;
  }
  if (facesMinusZ) turn = Multiply(AxisAngle({0, 1, 0}, 180.0), turn);
  return turn;
}

}  // namespace

void Extent::Add(const Vec3& point) {
  low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
  high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
}

Quaternion UprightTurn(const SourceModel& source, const Rig& rig,
                       std::span<const Matrix4x4> bindWorlds) {
  if (rig.humanoid) {
    if (const std::optional<Quaternion> turn = HumanoidTurn(rig, bindWorlds)) return *turn;
  }
  return ConventionalTurn(source.upAxis, source.facesMinusZ);
}

std::string FitToFloor(const Extent& turned, Rig& rig) {
  const double height = turned.high.y - turned.low.y;
  const double scale = kCharacterHeight / height;
  if (turned.Empty() || !(height > 0.0) || !std::isfinite(scale)) {
    return "the model has no height: its meshes lie flat";
  }
  rig.scale = scale;
  rig.shift = {-scale * (turned.low.x + turned.high.x) / 2.0, kFloorHeight - scale * turned.low.y,
               -scale * (turned.low.z + turned.high.z) / 2.0};
  return {};
}

Vec3 ScenePoint(const Rig& rig, const Vec3& file) {
  return Rotate(rig.turn, file) * rig.scale + rig.shift;
}

Vec3 SceneDirection(const Rig& rig, const Vec3& file) { return Rotate(rig.turn, file); }

Matrix4x4 SceneFrame(const Rig& rig, const Matrix4x4& file) {
  Matrix4x4 frame = Multiply(Compose({{}, rig.turn, {1, 1, 1}}), file);
  const Vec3 origin = ScenePoint(rig, Translation(file));
  frame[3] = origin.x;
  frame[7] = origin.y;
  frame[11] = origin.z;
  return frame;
}
