// The mesh sections, and the skin cluster and blend sections that deform the meshes.
#include "scene/scene_writer_records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/character_model.h"
#include "scene/scene_lexer.h"
#include "scene/scene_records.h"
#include "scene/scene_writer_curves.h"
#include "scene/scene_writer_parents.h"
#include "scene/scene_writer_plan.h"
#include "scene/scene_writer_text.h"

namespace scene_writer {

// [SECTION] Meshes

namespace {

// Refuses flag combinations the reader would not rebuild, then writes "mesh", the name and the
// parent name, with World standing for no parent.
void WriteMeshHeader(SceneText& out, const CharacterModel& model, std::int32_t index) {
  const MESH& mesh = *model.meshes[index];
  if (!out.Name("name", mesh.name, kNodeNameLimit)) return;
  // The rule runs both ways: a flagged box not named BBX is refused, and so is a mesh named BBX
  // that is not flagged.
  if (mesh.isBoundingBox != (mesh.name == "BBX")) {
    out.Refuse("the reader makes the bounding box of exactly the meshes named BBX");
  }
  // A bounding box and a pick region are the only meshes the reader hides.
  const bool hidden = mesh.isBoundingBox || !mesh.pickingName.empty();
  // visible must be the opposite of hidden. A mesh with picking name "hand" that is marked visible
  // is refused, and so is a plain mesh marked hidden.
  if (mesh.visible == hidden) {
    out.Refuse(mesh.visible ? "is visible, but a bounding box or a picking name hides it"
                            : "is hidden, but only a bounding box or a picking name is hidden "
                              "when read (equipment shows and hides meshes after reading)");
  }
  // No value means no header line; an empty string means the mesh has no parent.
  const std::optional<std::string> parent = ParentName(out, model.meshes, index);
  if (!parent) return;
  // A real parent named World would be written exactly like no parent at all.
  if (*parent == "World") out.Refuse("its parent is named World, which reads as no parent");
  out.Emit(Line("mesh").Word(mesh.name).Word(parent->empty() ? "World" : *parent));
}

// Each axis is written as the value that gives back the rest value once the frame-1 offset is
// taken off. For example, rest 1.0 with offset 0.5 is written near 1.5, which reads back as 1.0.
void WritePositions(SceneText& out, const MESH& mesh, const Point& offset) {
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vector4& rest = mesh.positions[i].rest;
    Line line(" v");
    const double values[3] = {rest.x, rest.y, rest.z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // A non-finite axis is written unchanged, with no offset search.
      if (!std::isfinite(values[axis])) {
        line.Number(values[axis]);
        continue;
      }
      const std::optional<double> written = ValueBeforeOffset(values[axis], offset[axis]);
      if (!written) {
        // The bracketed figure is what a plain add and subtract of the offset gives in doubles.
        out.Refuse("position " + std::to_string(i) +
                   " cannot be written so that it reads back as " + FormatDouble(values[axis]) +
                   " once the reader takes off the translation " + FormatDouble(offset[axis]) +
                   " at frame 1 (" + FormatDouble(values[axis] + offset[axis] - offset[axis]) +
                   " can be stored)");
        return;
      }
      // For the bounding box alone, the written coordinate must also fit in a float.
      if (mesh.isBoundingBox && !WithinFloatRange(*written)) {
        out.Refuse("position " + std::to_string(i) + " lies beyond the float range of the box");
        return;
      }
      line.Number(*written);
    }
    out.Emit(line);
  }
}

// Texture coordinates and normals may be -1, none; a corner always has a position.
bool CornerIndexFits(std::int32_t index, std::size_t count, bool mayBeNone) {
  // With a count of 3, indices 0 to 2 pass, 3 fails, and -1 passes only when mayBeNone is set.
  return (mayBeNone && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < count);
}

// Index groups "p", "p/t", "p//n" or "p/t/n", 1-based, a missing part being -1.
void WriteFaces(SceneText& out, const MESH& mesh) {
  // The reader gives a mesh without texture coordinates one (0, 0) per position.
  const std::size_t uvCount = mesh.uvs.empty() ? mesh.positions.size() : mesh.uvs.size();
  // The first bad face stops the writing; faces before it are already emitted.
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const FACE& face = mesh.faces[f];
    const std::size_t corners = face.positionIndices.size();
    if (face.uvIndices.size() != corners || face.normalIndices.size() != corners) {
      out.Refuse("face " + std::to_string(f) + " has index lists of different lengths");
      return;
    }
    Line line(" f");
    for (std::size_t c = 0; c < corners; ++c) {
      const std::int32_t position = face.positionIndices[c];
      const std::int32_t uv = face.uvIndices[c];
      const std::int32_t normal = face.normalIndices[c];
      if (!CornerIndexFits(position, mesh.positions.size(), /*mayBeNone=*/false) ||
          !CornerIndexFits(uv, uvCount, /*mayBeNone=*/true) ||
          !CornerIndexFits(normal, mesh.normals.size(), /*mayBeNone=*/true)) {
        out.Refuse("face " + std::to_string(f) + " corner " + std::to_string(c) +
                   " refers to a position, texture coordinate or normal the mesh does not have");
        return;
      }
      // The index is widened to 64 bits before adding 1, so INT32_MAX cannot overflow. Position 4,
      // no uv and normal 2 give "5//3"; position 4, uv 0 and no normal give "5/1".
      std::string group = FormatInteger(std::int64_t{position} + 1);
      // The first slash appears when either part is present and the second only with a normal, so
      // "p/t" has no trailing slash.
      if (uv != -1 || normal != -1) group += "/";
      if (uv != -1) group += FormatInteger(std::int64_t{uv} + 1);
      if (normal != -1) {
        group += '/';  // not "/" + FormatInteger(...), of which GCC 12 warns wrongly (-Wrestrict)
        group += FormatInteger(std::int64_t{normal} + 1);
      }
      line.Word(group);
    }
    out.Emit(line);
  }
}

void WriteGeometry(SceneText& out, const MESH& mesh, const Point& offset) {
  WritePositions(out, mesh, offset);
  // Normals take their rest value directly, without the frame-1 offset the positions get.
  for (const VERTEX& normal : mesh.normals) {
    out.Emit(Line(" vn").Number(normal.rest.x).Number(normal.rest.y).Number(normal.rest.z));
  }
  for (const UVST& uv : mesh.uvs) out.Emit(Line(" vt").Number(uv.u).Number(uv.v));
  // The first number, the position the colour belongs to, is read and dropped.
  for (std::size_t i = 0; i < mesh.colors.size(); ++i) {
    const COLOR& colour = mesh.colors[i];
    out.Emit(Line(" vc")
                 .Integer(static_cast<std::int64_t>(i))
                 .Number(colour.r)
                 .Number(colour.g)
                 .Number(colour.b)
                 .Number(colour.a));
  }
  WriteFaces(out, mesh);
}

// Colour lines give three floats and make the fourth 1. Written where the colour differs from a
// fresh mesh's, or always.
void WriteOpaqueColor(SceneText& out, std::string_view key, const ColorRGBA& colour,
                      const ColorRGBA& fresh, bool always = false) {
  // `always` forces the line even when the colour equals the fresh one.
  if (colour == fresh && !always) return;
  // Only changed colours reach this check. The fresh specularColor (0, 0, 0, 0) is skipped, while
  // (1, 1, 1, 0) is refused for its alpha.
  if (colour[3] != 1.0f) {
    out.Refuse("the " + std::string(key) + " alpha " + FormatFloat(colour[3]) +
               " is not 1, the only alpha a colour line gives");
    return;
  }
  out.Emit(Line(AttributeKey(key)).Float(colour[0]).Float(colour[1]).Float(colour[2]));
}

// Lines are written where they differ from a fresh mesh, which is what the reader starts from.
void WriteMaterial(SceneText& out, const MESH& mesh) {
  // A default-constructed MESH supplies the starting values, so the comparisons follow the field
  // initialisers in scene_records.h.
  static const MESH kFresh;
  // When Name refuses the picking name, the line is skipped.
  if (!mesh.pickingName.empty() && out.Name("picking name", mesh.pickingName, kNameLimit)) {
    out.Emit(Line(" picking:").Word(mesh.pickingName));
  }
  if (mesh.edgeLevel != kFresh.edgeLevel) out.Emit(Line(" edgeLevel:").Number(mesh.edgeLevel));
  if (mesh.doubleSided != kFresh.doubleSided) {
    out.Emit(Line(" doubleSided:").Integer(mesh.doubleSided));
  }
  const bool textured = !mesh.textureName.empty();
  if (textured && out.Name("texture", mesh.textureName, kNameLimit)) {
    out.Emit(Line(" texture").Word(mesh.textureName));
  }
  // "texture" whitens the colour, so the colour comes after it.
  WriteOpaqueColor(out, "color", mesh.color, kFresh.color, textured);
  WriteOpaqueColor(out, "ambientColor", mesh.ambientColor, kFresh.ambientColor);
  WriteOpaqueColor(out, "incandescence", mesh.incandescence, kFresh.incandescence);
  WriteOpaqueColor(out, "specularColor", mesh.specularColor, kFresh.specularColor);
  if (mesh.cosinePower != kFresh.cosinePower) {
    out.Emit(Line(" cosinePower").Float(mesh.cosinePower));
  }
  if (mesh.texFilter != kFresh.texFilter) out.Emit(Line(" tex-filter").Integer(mesh.texFilter));

  // The order of these is the order the reader bakes them in, which the plan's bake budget counts on.
  WriteCurve(out, "alphaGain:", mesh.opacity.get(), CurveUnit::AsWritten);
  WriteCurve(out, "alphaOffset:", mesh.alphaOffset.get(), CurveUnit::AsWritten);
  WriteCurve(out, "colorR:", mesh.colorR.get(), CurveUnit::AsWritten);
  WriteCurve(out, "colorG:", mesh.colorG.get(), CurveUnit::AsWritten);
  WriteCurve(out, "colorB:", mesh.colorB.get(), CurveUnit::AsWritten);
  WriteCurve(out, "diffuse:", mesh.diffuse.get(), CurveUnit::AsWritten);
  WriteCurve(out, "visibility:", mesh.visibility.get(), CurveUnit::AsWritten);
}

}  // namespace

// Failure is checked only between meshes; within one mesh, the later steps still run after a
// refusal. Meshes carry no scale curves.
void WriteMeshes(SceneText& out, const CharacterModel& model, const Plan& plan) {
  for (std::int32_t index = 0; index < model.MeshCount() && !out.failed(); ++index) {
    const MESH& mesh = *model.meshes[index];
    out.Record(RecordName("mesh", index, mesh.name));
    WriteMeshHeader(out, model, index);
    // meshOffsets is indexed like model.meshes; MakePlan builds it before anything is written.
    WriteGeometry(out, mesh, plan.meshOffsets[index]);
    WriteMaterial(out, mesh);
    WriteChannelCurves(out, mesh, /*withScale=*/false);
  }
}

// [SECTION] Deformers

namespace {

// Skin clusters and blend sections find meshes and joints by name, taking the first.
bool FirstOfItsName(const CharacterModel& model, std::int32_t meshIndex) {
  // With two meshes named "arm" at indices 2 and 5, only 2 passes.
  return model.FindMesh(model.meshes[meshIndex]->name) == meshIndex;
}

void RefuseLaterNamesake(SceneText& out, std::string_view what, std::string_view name) {
  out.Refuse(std::string(what) + " " + Quoted(name) +
             " is not the first of its name, and the reader takes the first");
}

// A weight line gives its position the joints of the last joint line, as many as it has
// weights, in that order; so positions are grouped by the joint list of their influences, each
// group under its own joint line.
void WriteSkinCluster(SceneText& out, const CharacterModel& model, std::int32_t meshIndex) {
  // Order within a joint list matters. If positions 0 and 2 use joints [1, 3] and position 1 uses
  // [3, 1], the output is one joint line with weights 0 and 2, then a second joint line with
  // weight 1.
  const MESH& mesh = *model.meshes[meshIndex];
  std::vector<std::vector<std::int32_t>> jointLists;
  std::map<std::vector<std::int32_t>, std::vector<std::size_t>> positionsByJoints;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const std::vector<Influence>& influences = mesh.positions[i].influences;
    // Unweighted positions get no weight line.
    if (influences.empty()) continue;
    std::vector<std::int32_t> joints;
    for (const Influence& influence : influences) {
      const std::int32_t joint = influence.joint;
      if (joint < 0 || joint >= model.JointCount()) {
        out.Refuse("position " + std::to_string(i) + " is weighted to joint " +
                   std::to_string(joint) + ", which does not exist");
        return;
      }
      // Refused when an earlier joint shares the name, because binding by name would reach that
      // earlier joint instead.
      if (model.FindJoint(model.joints[joint]->name) != model.joints[joint].get()) {
        RefuseLaterNamesake(out, "its skin joint", model.joints[joint]->name);
        return;
      }
      joints.push_back(joint);
    }
    // The map finds a position's group, while jointLists keeps groups in first-seen order; the map
    // alone would sort them.
    auto [group, added] = positionsByJoints.try_emplace(joints);
    if (added) jointLists.push_back(joints);
    group->second.push_back(i);
  }
  // A mesh with no influences writes no section, and its own name is not checked.
  if (jointLists.empty()) return;
  if (!FirstOfItsName(model, meshIndex)) {
    RefuseLaterNamesake(out, "the skinned mesh", mesh.name);
    return;
  }
  out.Emit(Line("skincluster").Word(mesh.name));
  out.Emit(Line(" target").Word(mesh.name));
  for (const std::vector<std::int32_t>& joints : jointLists) {
    Line jointLine(" joint");
    // The count equals the number of weights on each weight line under it.
    jointLine.Integer(static_cast<std::int64_t>(joints.size()));
    for (const std::int32_t joint : joints) jointLine.Word(model.joints[joint]->name);
    out.Emit(jointLine);
    for (const std::size_t position : positionsByJoints[joints]) {
      Line weightLine(" weight");
      weightLine.Integer(static_cast<std::int64_t>(position));
      for (const Influence& influence : mesh.positions[position].influences) {
        weightLine.Number(influence.weight);
      }
      out.Emit(weightLine);
    }
  }
}

void WriteBlendShape(SceneText& out, const CharacterModel& model, std::int32_t meshIndex) {
  const MESH& mesh = *model.meshes[meshIndex];
  // The section is written when any one of targets, weights or envelope is present.
  if (mesh.blendTargets.empty() && mesh.blendWeights.empty() && !mesh.blendEnvelope) return;
  if (!FirstOfItsName(model, meshIndex)) {
    RefuseLaterNamesake(out, "the blend base", mesh.name);
    return;
  }
  out.Emit(Line("blend").Word(mesh.name));
  out.Emit(Line(" base").Word(mesh.name));
  WriteCurve(out, "envelope:", mesh.blendEnvelope.get(), CurveUnit::AsWritten);
  // Targets and weights are separate lists; pairing them up only reads more easily.
  const std::size_t lines = std::max(mesh.blendTargets.size(), mesh.blendWeights.size());
  // With 2 targets and 3 weights, the lines are target 1, weight, target 2, weight, weight.
  for (std::size_t i = 0; i < lines; ++i) {
    if (i < mesh.blendTargets.size()) {
      const std::int32_t target = mesh.blendTargets[i];
      if (target < 0 || target >= model.MeshCount()) {
        out.Refuse("blend target " + std::to_string(target) + " does not exist");
        return;
      }
      if (!FirstOfItsName(model, target)) {
        RefuseLaterNamesake(out, "the blend target", model.meshes[target]->name);
        return;
      }
      // Targets are numbered from 1.
      out.Emit(Line(" target")
                   .Integer(static_cast<std::int64_t>(i) + 1)
                   .Word(model.meshes[target]->name));
    }
    if (i < mesh.blendWeights.size()) {
      WriteCurve(out, "weight:", mesh.blendWeights[i].get(), CurveUnit::AsWritten);
    }
  }
}

}  // namespace

// For each mesh, the skin cluster comes first and then the blend section. The record is reset for
// each mesh, so refusals from both name it, and writing stops between meshes after a failure.
void WriteDeformers(SceneText& out, const CharacterModel& model) {
  for (std::int32_t index = 0; index < model.MeshCount() && !out.failed(); ++index) {
    out.Record(RecordName("mesh", index, model.meshes[index]->name));
    WriteSkinCluster(out, model, index);
    WriteBlendShape(out, model, index);
  }
}

}  // namespace scene_writer
