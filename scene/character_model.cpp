/*
 * Keeps the model's records in vectors of owning pointers, gives each record an index when it is
 * appended, and finds records again by index or by the first exact name match. Three helpers in
 * the anonymous namespace do the appending, the name search and the range-checked lookup for every
 * record kind, so all the lists share one meaning of index, -1 and null. Texture names are a
 * separate list of strings: callers look a name up with FindTextureName before appending it. The
 * bounding box grows point by point, and ApplyEquipment passes the owned equipment tree and the
 * mesh list to the free function of the same name.
 */
#include "scene/character_model.h"

#include <algorithm>
#include <cmath>

#include "scene/equipment.h"

namespace {

template <typename Record>
std::int32_t Append(std::vector<std::unique_ptr<Record>>& list, std::unique_ptr<Record> record) {
  list.push_back(std::move(record));
  // The index is the size after the push less one, so the first record gets 0 and each later one
  // the next number.
  return static_cast<std::int32_t>(list.size() - 1);
}

template <typename Record>
std::int32_t IndexOfName(const std::vector<std::unique_ptr<Record>>& list, std::string_view name) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const auto& record) { return record->name == name; });
  // A linear search where the first match wins; -1 means none, which At turns into null, and
  // FindJoint relies on that.
  return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

template <typename Record>
Record* At(const std::vector<std::unique_ptr<Record>>& list, std::int32_t index) {
  // Any negative index, including the -1 the searches return, gives null, as does any index at or
  // past the end.
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index].get() : nullptr;
}

}  // namespace

// Defaulted here rather than in the header because destroying the unique_ptr to EquipmentCategory
// needs the complete type, and the header only declares it.
CharacterModel::CharacterModel() = default;
CharacterModel::~CharacterModel() = default;

std::int32_t CharacterModel::AddMesh(std::unique_ptr<MESH> mesh) {
  return Append(meshes, std::move(mesh));
}
std::int32_t CharacterModel::AddJoint(std::unique_ptr<JOINT> joint) {
  return Append(joints, std::move(joint));
}
std::int32_t CharacterModel::AddTexture(std::unique_ptr<TEXTURE> texture) {
  return Append(textures, std::move(texture));
}
std::int32_t CharacterModel::AddCamera(std::unique_ptr<CAMERA> camera) {
  return Append(cameras, std::move(camera));
}
std::int32_t CharacterModel::AddLight(std::unique_ptr<LIGHT> light) {
  return Append(lights, std::move(light));
}

MESH* CharacterModel::MeshAt(std::int32_t index) const { return At(meshes, index); }
JOINT* CharacterModel::JointAt(std::int32_t index) const { return At(joints, index); }

std::int32_t CharacterModel::FindMesh(std::string_view name) const {
  return IndexOfName(meshes, name);
}
JOINT* CharacterModel::FindJoint(std::string_view name) const {
  return At(joints, IndexOfName(joints, name));
}
std::int32_t CharacterModel::FindTexture(std::string_view name) const {
  return IndexOfName(textures, name);
}

std::int32_t CharacterModel::SelectCamera(std::string_view name) {
  const std::int32_t index = IndexOfName(cameras, name);
  // An unknown name leaves currentCamera as it was.
  if (index >= 0) currentCamera = index;
  return index;
}

std::int32_t CharacterModel::FindTextureName(std::string_view name) const {
  // The comparison is exact, so names differing only in case are different textures.
  const auto found = std::find(textureNames.begin(), textureNames.end(), name);
  return found == textureNames.end() ? -1 : static_cast<std::int32_t>(found - textureNames.begin());
}

std::int32_t CharacterModel::AddTextureName(std::string name) {
  textureNames.push_back(std::move(name));
  return static_cast<std::int32_t>(textureNames.size() - 1);
}

std::string CharacterModel::TextureNameAt(std::int32_t index) const {
  // An empty string stands for out of range, so an empty name and a bad index look alike to the
  // caller.
  if (index < 0 || static_cast<std::size_t>(index) >= textureNames.size()) return {};
  return textureNames[index];
}

void CharacterModel::GrowBoundingBox(float x, float y, float z) {
  // A point that is not a number would make every later comparison false and the box useless.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  const std::array<float, 3> point{x, y, z};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    // The first point sets both corners; for example (1,5,0) and then (3,2,0) give min (1,2,0) and
    // max (3,5,0).
    boundingBoxMin[axis] = hasBoundingBox_ ? std::min(boundingBoxMin[axis], point[axis]) : point[axis];
    boundingBoxMax[axis] = hasBoundingBox_ ? std::max(boundingBoxMax[axis], point[axis]) : point[axis];
  }
  hasBoundingBox_ = true;
}

void CharacterModel::SetEquipmentRoot(std::unique_ptr<EquipmentCategory> root) {
  equipmentRoot_ = std::move(root);
}

void CharacterModel::ApplyEquipment() {
  // With no tree set nothing changes; meshes named by no item keep their visible flag either way.
  if (equipmentRoot_) ::ApplyEquipment(*equipmentRoot_, meshes);
}
