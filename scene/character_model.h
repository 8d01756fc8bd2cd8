// Everything the scene file says about the character: meshes, joints, textures, cameras and
// lights, the bounding box, and the equipment tree. Records are appended and never removed, so
// indices and pointers into the lists stay valid for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene_records.h"

class EquipmentCategory;

class CharacterModel {
 public:
  CharacterModel();
  ~CharacterModel();
  CharacterModel(const CharacterModel&) = delete;
  CharacterModel& operator=(const CharacterModel&) = delete;

  // Each returns the index the record gets.
  std::int32_t AddMesh(std::unique_ptr<MESH> mesh);
  std::int32_t AddJoint(std::unique_ptr<JOINT> joint);
  std::int32_t AddTexture(std::unique_ptr<TEXTURE> texture);
  std::int32_t AddCamera(std::unique_ptr<CAMERA> camera);
  std::int32_t AddLight(std::unique_ptr<LIGHT> light);

  std::int32_t MeshCount() const { return static_cast<std::int32_t>(meshes.size()); }
  std::int32_t JointCount() const { return static_cast<std::int32_t>(joints.size()); }
  MESH* MeshAt(std::int32_t index) const;    // null when out of range
  JOINT* JointAt(std::int32_t index) const;

  // The first record of exactly that name; -1 or null when there is none.
  std::int32_t FindMesh(std::string_view name) const;
  JOINT* FindJoint(std::string_view name) const;
  std::int32_t FindTexture(std::string_view name) const;
  // Makes the first camera of that name current and returns its index; -1 leaves the choice.
  std::int32_t SelectCamera(std::string_view name);

  std::int32_t FindTextureName(std::string_view name) const;
  std::int32_t AddTextureName(std::string name);
  std::string TextureNameAt(std::int32_t index) const;  // empty when out of range

  void GrowBoundingBox(float x, float y, float z);
  bool HasBoundingBox() const { return hasBoundingBox_; }

  void SetEquipmentRoot(std::unique_ptr<EquipmentCategory> root);  // destroys the previous tree
  EquipmentCategory* equipmentRoot() const { return equipmentRoot_.get(); }
  void ApplyEquipment();

  std::vector<std::unique_ptr<MESH>> meshes;
  std::vector<std::unique_ptr<JOINT>> joints;
  std::vector<std::string> textureNames;  // distinct names meshes use, in order of first use
  std::vector<std::unique_ptr<TEXTURE>> textures;
  std::vector<std::unique_ptr<CAMERA>> cameras;
  std::vector<std::unique_ptr<LIGHT>> lights;
  std::int32_t currentCamera = -1;
  std::array<float, 3> boundingBoxMin{};
  std::array<float, 3> boundingBoxMax{};
  std::array<float, 3> centre{};
  bool readingBoundingBox = false;  // the mesh being read is the bounding-box mesh

 private:
  bool hasBoundingBox_ = false;
  std::unique_ptr<EquipmentCategory> equipmentRoot_;
};
