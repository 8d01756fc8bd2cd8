/*
 * Puts a VRM file's extensions onto the SourceModel read from the same glTF file, turning each
 * glTF node, mesh or material index into the model's own through the GltfLinks tables. ApplyVrm
 * sets the format name and facing from the major version, then maps the bones, the expressions and
 * the outline widths in turn. Every lookup goes through At, so an index outside its table or a
 * negative link skips the entry. Only a bone that misses is written to model.dropped; missed binds
 * and outlines are skipped without a note, and an expression left with no bind is not added.
 */
#include "tools/nimbet_import/vrm_mapping.h"

#include <string>

namespace {

// Gives a pointer to the element, or nullptr for a negative index or one at or past the end: index
// 3 in a three-element vector gives nullptr.
template <typename Value>
const Value* At(const std::vector<Value>& values, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < values.size()
             ? &values[static_cast<std::size_t>(index)]
             : nullptr;
}

void MapBones(const VrmExtensions& vrm, const GltfLinks& links, SourceModel& model) {
  for (const VrmBone& bone : vrm.bones) {
    const std::int32_t* node = At(links.nodeOfGltfNode, bone.node);
    // A negative link counts as a node the scene does not have.
    if (node != nullptr && *node >= 0) {
      // A later entry for the same HumanBone overwrites the node an earlier one set.
      model.humanoid.bones[static_cast<std::size_t>(bone.bone)] = *node;
    } else {
      model.dropped.push_back("VRM humanoid bone " + std::to_string(static_cast<int>(bone.bone)) +
                              ": its node " + std::to_string(bone.node) + " is not in the scene");
    }
  }
}

SourceExpression MapExpression(const VrmExpression& expression, const GltfLinks& links,
                               const SourceModel& model) {
  SourceExpression mapped;
  mapped.expression = expression.expression;
  for (const VrmMorphBind& bind : expression.binds) {
    const std::vector<std::int32_t>* meshes = At(links.meshesOfGltfMesh, bind.mesh);
    if (meshes == nullptr) continue;
    // Every mesh made from the bound glTF mesh gets the bind, each one checked on its own for the
    // morph index.
    for (const std::int32_t mesh : *meshes) {
      if (At(model.meshes[static_cast<std::size_t>(mesh)].morphs, bind.morph) != nullptr) {
        // The weight is passed on unchanged.
        mapped.morphs.push_back({mesh, bind.morph, bind.weight});
      }
    }
  }
  return mapped;
}

void MapOutlines(const VrmExtensions& vrm, const GltfLinks& links, SourceModel& model) {
  // The index into outlineWidths is the glTF material index.
  for (std::size_t material = 0; material < vrm.outlineWidths.size(); ++material) {
    const std::int32_t* mapped =
        At(links.materialOfGltfMaterial, static_cast<std::int32_t>(material));
    // Both the link and the model's material index are range-checked before the write.
    if (mapped != nullptr && *mapped >= 0 &&
        static_cast<std::size_t>(*mapped) < model.materials.size()) {
      model.materials[static_cast<std::size_t>(*mapped)].outlineWidth = vrm.outlineWidths[material];
    }
  }
}

}  // namespace

void ApplyVrm(const VrmExtensions& vrm, const GltfLinks& links, SourceModel& model) {
  // Any major version other than 0 is named and faced as 1.0.
  model.format = vrm.majorVersion == 0 ? "VRM 0.x" : "VRM 1.0";
  model.facesMinusZ = vrm.majorVersion == 0;
  MapBones(vrm, links, model);
  for (const VrmExpression& expression : vrm.expressions) {
    SourceExpression mapped = MapExpression(expression, links, model);
    // An expression none of whose binds reached a mesh morph is dropped here.
    if (!mapped.morphs.empty()) model.humanoid.expressions.push_back(std::move(mapped));
  }
  MapOutlines(vrm, links, model);
}
