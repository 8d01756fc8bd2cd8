/*
 * Builds the scene's MESH records from converted meshes. AddMeshRecords sorts the meshes by their
 * material's alpha use and appends one visible MESH per mesh to rig.meshes. It then appends, for
 * each base in drawn order, one hidden target MESH per morph, records that target's index in the
 * base's blendTargets and adds a track name to rig.morphTracks. rig.morphTracks stays parallel to
 * rig.meshes, with one entry per mesh and an empty one for each target. Names are claimed through
 * UniqueNames in the order the records are appended.
 */
#include "tools/nimbet_import/mesh_records.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "maths/curve.h"
#include "tools/nimbet_import/rig_motion.h"

namespace {

// The ambient colour as a share of the colour, as the default character's materials have it.
constexpr float kAmbientShare = 0.55f;

// Each corner index serves as position, texture coordinate and normal index at once, since a
// converted mesh holds one index per vertex across all its streams; -1 marks a stream the face
// does not use.
FACE Face(const Triangle& triangle, bool textured, bool withNormals) {
  FACE face;
  for (const std::uint32_t corner : triangle) {
    const auto index = static_cast<std::int32_t>(corner);
    face.positionIndices.push_back(index);
    face.uvIndices.push_back(textured ? index : -1);
    face.normalIndices.push_back(withNormals ? index : -1);
  }
  return face;
}

// An index outside the material list gives nullptr, which VisibleMesh treats as a default
// SourceMaterial and DrawingRank as opaque; mesh.source itself is used unchecked.
const SourceMaterial* MaterialOf(const SourceModel& source, const ConvertedMesh& mesh) {
  const std::int32_t material = source.meshes[static_cast<std::size_t>(mesh.source)].material;
  if (material < 0 || static_cast<std::size_t>(material) >= source.materials.size()) return nullptr;
  return &source.materials[static_cast<std::size_t>(material)];
}

// A non-finite channel becomes 1; others are clamped, so 1.4 gives 1 and -0.2 gives 0.
float Channel(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

// The texture shows through the colour, which the program multiplies with it, as glTF does with
// its base colour factor. The colour lines hold no alpha: a see-through material's alpha is the
// opacity curve's, and a masked one's is its texture's.
void ApplyMaterial(const SourceMaterial& material, const ConvertedTextures& textures, double scale,
                   MESH& mesh) {
  const ColorRGBA colour{Channel(material.diffuse[0]), Channel(material.diffuse[1]),
                         Channel(material.diffuse[2]), 1.0f};
  mesh.color = colour;
  // For a diffuse of (1, 0.5, 0) the ambient colour is (0.55, 0.275, 0).
  mesh.ambientColor = {colour[0] * kAmbientShare, colour[1] * kAmbientShare,
                       colour[2] * kAmbientShare, 1.0f};
  mesh.doubleSided = material.doubleSided ? 1 : 0;
  // An image index outside the converted textures leaves textureName as it was.
  if (material.image >= 0 &&
      static_cast<std::size_t>(material.image) < textures.fileOfImage.size()) {
    mesh.textureName = textures.fileOfImage[static_cast<std::size_t>(material.image)];
  }
  // The width is scaled into the scene's units; a zero, negative or non-finite result leaves
  // edgeLevel untouched.
  const double outline = material.outlineWidth * scale;
  if (std::isfinite(outline) && outline > 0.0) mesh.edgeLevel = outline;
  const float alpha = Channel(material.diffuse[3]);
  // Only a blended material with alpha below 1 gets an opacity curve; opaque and masked materials
  // ignore the diffuse alpha here.
  if (material.alpha == AlphaUse::Blend && alpha < 1.0f) mesh.opacity = OneKeyCurve(alpha);
}

std::unique_ptr<MESH> VisibleMesh(const ConvertedMesh& converted, const SourceModel& source,
                                  const ConvertedTextures& textures, double scale,
                                  std::string name) {
  auto mesh = std::make_unique<MESH>();
  mesh->name = std::move(name);
  // Positions and skins are read with the same index, so skins needs at least as many entries as
  // positions.
  for (std::size_t v = 0; v < converted.positions.size(); ++v) {
    VERTEX& position = mesh->positions.emplace_back(RestVertex(converted.positions[v]));
    position.influences = InfluencesOf(converted.skins[v]);
  }
  for (const Vec3& normal : converted.normals) mesh->normals.push_back(RestVertex(normal));
  for (const auto& uv : converted.uvs) mesh->uvs.push_back({uv[0], uv[1]});
  for (const Triangle& triangle : converted.triangles) {
    mesh->faces.push_back(Face(triangle, !converted.uvs.empty(), /*withNormals=*/true));
  }
  const SourceMaterial* material = MaterialOf(source, converted);
  ApplyMaterial(material ? *material : SourceMaterial{}, textures, scale, *mesh);
  // Without texture coordinates a texture cannot be mapped, so a name set by the material is
  // dropped.
  if (mesh->uvs.empty()) mesh->textureName.clear();
  return mesh;
}

// A blend target: only its positions count, which its base blends toward; it is never drawn.
std::unique_ptr<MESH> TargetMesh(const ConvertedMesh& base, const ConvertedMorph& morph,
                                 std::string name) {
  auto mesh = std::make_unique<MESH>();
  mesh->name = std::move(name);
  // The faces are the base's, so the target's positions must line up with the base's one for one.
  for (const Vec3& p : morph.positions) mesh->positions.push_back(RestVertex(p));
  for (const Triangle& triangle : base.triangles) {
    mesh->faces.push_back(Face(triangle, /*textured=*/false, /*withNormals=*/false));
  }
  // A visibility curve of 0 keeps the target from being drawn.
  mesh->visibility = OneKeyCurve(0.0);
  return mesh;
}

// Opaque meshes first, then masked ones, then blended ones; the file's order within each.
int DrawingRank(const SourceMaterial* material) {
  if (material == nullptr) return 0;
  switch (material->alpha) {
    case AlphaUse::Opaque:
      return 0;
    case AlphaUse::Mask:
      return 1;
    case AlphaUse::Blend:
      return 2;
  }
  return 0;
}

}  // namespace

VERTEX RestVertex(const Vec3& p) {
  VERTEX vertex;
  vertex.rest = {p.x, p.y, p.z, 1.0};
  vertex.current = vertex.rest;
  return vertex;
}

void AddMeshRecords(const std::vector<ConvertedMesh>& meshes, const SourceModel& source,
                    const ConvertedTextures& textures, UniqueNames& names, Rig& rig) {
  // The stable sort keeps file order among equal ranks: ranks [2,0,1,0] give the order [1,3,2,0].
  std::vector<std::size_t> order(meshes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return DrawingRank(MaterialOf(source, meshes[a])) < DrawingRank(MaterialOf(source, meshes[b]));
  });
  // The pointers stay valid while rig.meshes grows, because the vector moves the unique_ptrs, not
  // the MESH objects.
  std::vector<MESH*> bases;
  for (const std::size_t index : order) {
    const ConvertedMesh& mesh = meshes[index];
    const std::string& name = source.meshes[static_cast<std::size_t>(mesh.source)].name;
    rig.meshes.push_back(VisibleMesh(mesh, source, textures, rig.scale, names.Claim(name, "mesh")));
    bases.push_back(rig.meshes.back().get());
  }
  // Sized to the visible meshes, so morphTracks[drawn] matches the drawn-th visible mesh, which
  // the loop above placed first in rig.meshes.
  rig.morphTracks.resize(rig.meshes.size());
  for (std::size_t drawn = 0; drawn < order.size(); ++drawn) {
    const ConvertedMesh& mesh = meshes[order[drawn]];
    MESH& base = *bases[drawn];
    for (const ConvertedMorph& morph : mesh.morphs) {
      const std::string& morphName = source.meshes[static_cast<std::size_t>(mesh.source)]
                                         .morphs[static_cast<std::size_t>(morph.source)]
                                         .name;
      // This is the index the target gets from the push below: with bases A and B holding one
      // morph each, rig.meshes becomes [A, B, A's target, B's target], and A points at 2 and B at
      // 3.
      base.blendTargets.push_back(static_cast<std::int32_t>(rig.meshes.size()));
      rig.morphTracks[drawn].push_back(MorphTrackName(mesh.source, morph.source));
      // An unnamed morph asks for an empty name, leaving Claim its fallback of the base's name
      // plus "_morph".
      const std::string wanted = morphName.empty() ? std::string() : base.name + "_" + morphName;
      rig.meshes.push_back(TargetMesh(mesh, morph, names.Claim(wanted, base.name + "_morph")));
      // The target gets an empty track list, which keeps morphTracks as long as rig.meshes.
      rig.morphTracks.emplace_back();
    }
    // The overall weight, which the program keeps but does not deform by.
    if (!base.blendTargets.empty()) base.blendEnvelope = OneKeyCurve(1.0);
  }
}
