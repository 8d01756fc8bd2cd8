// Comparing two character models field by field, for tests that build a model in code and read
// it back from a file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/character_model.h"
#include "scene/equipment.h"
#include "scene/scene_records.h"

// A model read from a file has fields the reader rebuilds (baked tables, normal influences,
// texture numbers, the box, the centre); one built in code leaves them as they are.
enum class RebuiltFields { Compare, Skip };

// Checks one animation channel. Presence must agree first: ASSERT_EQ returns from this helper on a
// mismatch, so the reads below never dereference a curve that is null on one side only. Key times,
// values and both angle lists are compared as whole vectors. The baked table is compared only
// under Compare, since a reader rebuilds it.
inline void ExpectSameCurve(const ANIM* expected, const ANIM* actual, const std::string& what,
                            RebuiltFields rebuilt) {
  SCOPED_TRACE(what);
  ASSERT_EQ(expected != nullptr, actual != nullptr);
  // Two absent curves count as equal, with nothing more to check.
  if (expected == nullptr) return;
  EXPECT_EQ(expected->keyTimes, actual->keyTimes);
  EXPECT_EQ(expected->keyValues, actual->keyValues);
  EXPECT_EQ(expected->inAngles, actual->inAngles);
  EXPECT_EQ(expected->outAngles, actual->outAngles);
  if (rebuilt == RebuiltFields::Compare) {
    EXPECT_EQ(expected->baked, actual->baked);
  }
}

// x, y and z must match exactly. Callers set withW only under Compare for rest points and joint
// points, so w is ignored under Skip.
inline void ExpectSamePoint(const Vector4& expected, const Vector4& actual, bool withW) {
  EXPECT_EQ(expected.x, actual.x);
  EXPECT_EQ(expected.y, actual.y);
  EXPECT_EQ(expected.z, actual.z);
  if (withW) {
    EXPECT_EQ(expected.w, actual.w);
  }
}

// The fatal size check must pass before any vertex is indexed. Rest positions are always compared,
// but their w and the current position only under Compare. Influences are compared pairwise and in
// order only when withInfluences is set; ExpectSameMesh sets it for positions always and for
// normals only under Compare.
inline void ExpectSameVertices(const std::vector<VERTEX>& expected,
                               const std::vector<VERTEX>& actual, bool withInfluences,
                               RebuiltFields rebuilt) {
  ASSERT_EQ(expected.size(), actual.size());
  const bool all = rebuilt == RebuiltFields::Compare;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    ExpectSamePoint(expected[i].rest, actual[i].rest, all);
    if (all) ExpectSamePoint(expected[i].current, actual[i].current, true);
    if (!withInfluences) continue;
    // Influence counts must match before the loop indexes the actual list; a failure here ends the
    // whole vertex comparison.
    ASSERT_EQ(expected[i].influences.size(), actual[i].influences.size());
    for (std::size_t j = 0; j < expected[i].influences.size(); ++j) {
      EXPECT_EQ(expected[i].influences[j].joint, actual[i].influences[j].joint);
      EXPECT_EQ(expected[i].influences[j].weight, actual[i].influences[j].weight);
    }
  }
}

// Holds the checks that every node kind shares, so meshes, joints, cameras and lights all pass
// through here: name, parent index and the nine transform channels.
inline void ExpectSameNode(const MAYANODE& expected, const MAYANODE& actual,
                           RebuiltFields rebuilt) {
  EXPECT_EQ(expected.name, actual.name);
  EXPECT_EQ(expected.parent, actual.parent);
  // Pointers to members let one loop walk all nine channel fields, and each paired label becomes
  // the trace text for that channel's failures.
  const std::pair<const char*, std::unique_ptr<ANIM> MAYANODE::*> curves[] = {
      {"translateX", &MAYANODE::translateX}, {"translateY", &MAYANODE::translateY},
      {"translateZ", &MAYANODE::translateZ}, {"rotateX", &MAYANODE::rotateX},
      {"rotateY", &MAYANODE::rotateY},       {"rotateZ", &MAYANODE::rotateZ},
      {"scaleX", &MAYANODE::scaleX},         {"scaleY", &MAYANODE::scaleY},
      {"scaleZ", &MAYANODE::scaleZ}};
  for (const auto& [what, curve] : curves) {
    ExpectSameCurve((expected.*curve).get(), (actual.*curve).get(), what, rebuilt);
  }
}

// Compares a mesh in a fixed order: node fields, vertex lists, UVs, faces, colours, material
// values, rebuilt render data, material curves and blend data. Each list's size is asserted before
// its loop, so a size mismatch ends this mesh's comparison there and leaves the later fields
// unchecked.
inline void ExpectSameMesh(const MESH& expected, const MESH& actual, RebuiltFields rebuilt) {
  const bool all = rebuilt == RebuiltFields::Compare;
  ExpectSameNode(expected, actual, rebuilt);
  {
    SCOPED_TRACE("positions");
    ExpectSameVertices(expected.positions, actual.positions, true, rebuilt);
  }
  {
    SCOPED_TRACE("normals");
    // Normal influences count as rebuilt, so they are compared only under Compare.
    ExpectSameVertices(expected.normals, actual.normals, all, rebuilt);
  }
  // Under Skip, UVs are checked only when the expected mesh has some. An empty expected list then
  // accepts whatever UVs the reader filled in, such as the one (0, 0) per position seen in the
  // skin-weight test.
  if (all || !expected.uvs.empty()) {
    ASSERT_EQ(expected.uvs.size(), actual.uvs.size());
    for (std::size_t i = 0; i < expected.uvs.size(); ++i) {
      EXPECT_EQ(expected.uvs[i].u, actual.uvs[i].u) << "uv " << i;
      EXPECT_EQ(expected.uvs[i].v, actual.uvs[i].v) << "uv " << i;
    }
  }
  ASSERT_EQ(expected.faces.size(), actual.faces.size());
  for (std::size_t i = 0; i < expected.faces.size(); ++i) {
    SCOPED_TRACE("face " + std::to_string(i));
    EXPECT_EQ(expected.faces[i].positionIndices, actual.faces[i].positionIndices);
    EXPECT_EQ(expected.faces[i].uvIndices, actual.faces[i].uvIndices);
    EXPECT_EQ(expected.faces[i].normalIndices, actual.faces[i].normalIndices);
  }
  ASSERT_EQ(expected.colors.size(), actual.colors.size());
  for (std::size_t i = 0; i < expected.colors.size(); ++i) {
    const COLOR& e = expected.colors[i];
    const COLOR& a = actual.colors[i];
    // All four channels must match for the single expectation to pass; the streamed index shows
    // which colour failed.
    EXPECT_TRUE(e.r == a.r && e.g == a.g && e.b == a.b && e.a == a.a) << "colour " << i;
  }
  EXPECT_EQ(expected.visible, actual.visible);
  EXPECT_EQ(expected.isBoundingBox, actual.isBoundingBox);
  EXPECT_EQ(expected.pickingName, actual.pickingName);
  EXPECT_EQ(expected.edgeLevel, actual.edgeLevel);
  EXPECT_EQ(expected.doubleSided, actual.doubleSided);
  EXPECT_EQ(expected.color, actual.color);
  EXPECT_EQ(expected.ambientColor, actual.ambientColor);
  EXPECT_EQ(expected.incandescence, actual.incandescence);
  EXPECT_EQ(expected.cosinePower, actual.cosinePower);
  EXPECT_EQ(expected.specularColor, actual.specularColor);
  EXPECT_EQ(expected.textureName, actual.textureName);
  EXPECT_EQ(expected.texFilter, actual.texFilter);
  // These fields are rebuilt from the mesh, and for the render arrays only the lengths are
  // compared, not the contents.
  if (all) {
    EXPECT_EQ(expected.textureIndex, actual.textureIndex);
    EXPECT_EQ(expected.renderPositions.size(), actual.renderPositions.size());
    EXPECT_EQ(expected.renderNormals.size(), actual.renderNormals.size());
    EXPECT_EQ(expected.renderTexCoords.size(), actual.renderTexCoords.size());
  }
  ExpectSameCurve(expected.visibility.get(), actual.visibility.get(), "visibility", rebuilt);
  ExpectSameCurve(expected.opacity.get(), actual.opacity.get(), "opacity", rebuilt);
  ExpectSameCurve(expected.alphaOffset.get(), actual.alphaOffset.get(), "alphaOffset", rebuilt);
  ExpectSameCurve(expected.colorR.get(), actual.colorR.get(), "colorR", rebuilt);
  ExpectSameCurve(expected.colorG.get(), actual.colorG.get(), "colorG", rebuilt);
  ExpectSameCurve(expected.colorB.get(), actual.colorB.get(), "colorB", rebuilt);
  ExpectSameCurve(expected.diffuse.get(), actual.diffuse.get(), "diffuse", rebuilt);
  EXPECT_EQ(expected.blendTargets, actual.blendTargets);
  // The weight count is asserted so the loop can index both lists; each weight is a curve,
  // compared like any other channel.
  ASSERT_EQ(expected.blendWeights.size(), actual.blendWeights.size());
  for (std::size_t i = 0; i < expected.blendWeights.size(); ++i) {
    ExpectSameCurve(expected.blendWeights[i].get(), actual.blendWeights[i].get(),
                    "blend weight " + std::to_string(i), rebuilt);
  }
  ExpectSameCurve(expected.blendEnvelope.get(), actual.blendEnvelope.get(), "envelope", rebuilt);
}

// Walks an equipment tree depth first, pairing children by position. The expected child's type
// decides the check: an item must meet an item with the same name and mesh names, and anything
// else must meet a category, compared by recursion. Under Compare, each actual child's parent
// pointer must point at the actual category that holds it.
inline void ExpectSameCategory(const EquipmentCategory& expected, const EquipmentCategory& actual,
                               RebuiltFields rebuilt) {
  SCOPED_TRACE("category " + expected.name);
  EXPECT_EQ(expected.name, actual.name);
  EXPECT_EQ(expected.selectMode, actual.selectMode);
  EXPECT_EQ(expected.selected, actual.selected);
  ASSERT_EQ(expected.children.size(), actual.children.size());
  for (std::size_t i = 0; i < expected.children.size(); ++i) {
    const EquipmentBase& child = *actual.children[i];
    if (rebuilt == RebuiltFields::Compare) {
      EXPECT_EQ(child.parent, &actual);
    }
    if (const auto* item = dynamic_cast<const EquipmentItem*>(expected.children[i].get())) {
      const auto* actualItem = dynamic_cast<const EquipmentItem*>(&child);
      ASSERT_NE(actualItem, nullptr) << "child " << i;
      EXPECT_EQ(item->name, actualItem->name);
      EXPECT_EQ(item->meshNames, actualItem->meshNames);
    } else {
      const auto* actualCategory = dynamic_cast<const EquipmentCategory*>(&child);
      ASSERT_NE(actualCategory, nullptr) << "child " << i;
      ExpectSameCategory(dynamic_cast<const EquipmentCategory&>(*expected.children[i]),
                         *actualCategory, rebuilt);
    }
  }
}

// Pairs meshes, joints, cameras, lights and textures by index, so both models must hold them in
// the same order. Each list's size is asserted first, and a mismatch ends the comparison there.
// Joints add orientation, translation and limits to the shared node fields, with w and the current
// rotation checked only under Compare.
inline void ExpectSameModel(const CharacterModel& expected, const CharacterModel& actual,
                            RebuiltFields rebuilt) {
  const bool all = rebuilt == RebuiltFields::Compare;
  ASSERT_EQ(expected.meshes.size(), actual.meshes.size());
  for (std::size_t i = 0; i < expected.meshes.size(); ++i) {
    SCOPED_TRACE("mesh " + std::to_string(i) + " " + expected.meshes[i]->name);
    ExpectSameMesh(*expected.meshes[i], *actual.meshes[i], rebuilt);
  }
  ASSERT_EQ(expected.joints.size(), actual.joints.size());
  for (std::size_t i = 0; i < expected.joints.size(); ++i) {
    SCOPED_TRACE("joint " + std::to_string(i) + " " + expected.joints[i]->name);
    const JOINT& e = *expected.joints[i];
    const JOINT& a = *actual.joints[i];
    ExpectSameNode(e, a, rebuilt);
    ExpectSamePoint(e.jointOrientation, a.jointOrientation, all);
    ExpectSamePoint(e.translation, a.translation, all);
    EXPECT_EQ(e.rotationLimits, a.rotationLimits);
    if (all) {
      EXPECT_EQ(e.currentRotation, a.currentRotation);
    }
  }
  ASSERT_EQ(expected.cameras.size(), actual.cameras.size());
  for (std::size_t i = 0; i < expected.cameras.size(); ++i) {
    SCOPED_TRACE("camera " + std::to_string(i) + " " + expected.cameras[i]->name);
    ExpectSameNode(*expected.cameras[i], *actual.cameras[i], rebuilt);
    EXPECT_EQ(expected.cameras[i]->backgroundColor, actual.cameras[i]->backgroundColor);
    EXPECT_EQ(expected.cameras[i]->vfov, actual.cameras[i]->vfov);
  }
  ASSERT_EQ(expected.lights.size(), actual.lights.size());
  for (std::size_t i = 0; i < expected.lights.size(); ++i) {
    SCOPED_TRACE("light " + std::to_string(i) + " " + expected.lights[i]->name);
    ExpectSameNode(*expected.lights[i], *actual.lights[i], rebuilt);
    EXPECT_EQ(expected.lights[i]->kind, actual.lights[i]->kind);
    EXPECT_EQ(expected.lights[i]->color, actual.lights[i]->color);
    EXPECT_EQ(expected.lights[i]->intensity, actual.lights[i]->intensity);
  }
  ASSERT_EQ(expected.textures.size(), actual.textures.size());
  for (std::size_t i = 0; i < expected.textures.size(); ++i) {
    SCOPED_TRACE("texture " + std::to_string(i) + " " + expected.textures[i]->name);
    EXPECT_EQ(expected.textures[i]->name, actual.textures[i]->name);
    EXPECT_EQ(expected.textures[i]->width, actual.textures[i]->width);
    EXPECT_EQ(expected.textures[i]->height, actual.textures[i]->height);
    EXPECT_EQ(expected.textures[i]->pixels, actual.textures[i]->pixels);
  }
  // The reader derives the texture name list, the current camera, the bounding box and the centre,
  // so under Skip these fields are left unchecked.
  if (all) {
    EXPECT_EQ(expected.textureNames, actual.textureNames);
    EXPECT_EQ(expected.currentCamera, actual.currentCamera);
    EXPECT_EQ(expected.HasBoundingBox(), actual.HasBoundingBox());
    EXPECT_EQ(expected.boundingBoxMin, actual.boundingBoxMin);
    EXPECT_EQ(expected.boundingBoxMax, actual.boundingBoxMax);
    EXPECT_EQ(expected.centre, actual.centre);
  }
  // An equipment tree must be present in both models or in neither, and only then is it walked.
  ASSERT_EQ(expected.equipmentRoot() != nullptr, actual.equipmentRoot() != nullptr);
  if (expected.equipmentRoot() != nullptr) {
    ExpectSameCategory(*expected.equipmentRoot(), *actual.equipmentRoot(), rebuilt);
  }
}
