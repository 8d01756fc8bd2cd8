#include "tools/nimbet_import/pick_regions.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/nimbet_import/mesh_records.h"

namespace {

// The box leaves this much room around the character at rest, as the default character's does.
constexpr double kBoxMargin = 1.0;

// A click needs a part's shape, not its detail, and the program deforms the hidden regions each
// frame as it does the visible meshes: a region of more triangles than this is simplified to an
// eighth of them (but not below this), its surface kept within a fiftieth of its size.
constexpr std::size_t kFinePickTriangles = 1000;
constexpr float kPickError = 0.02f;

std::int32_t HumanJoint(const Rig& rig, HumanBone bone) {
  return rig.human[static_cast<std::size_t>(bone)];
}

// Each joint's part: the head, the upper arms and the upper legs start theirs, which everything
// below them shares; the rest is the body.
std::vector<BodyPart> PartOfJoints(const Rig& rig) {
  std::vector<BodyPart> parts(rig.joints.size(), BodyPart::Body);
  if (!rig.humanoid) return parts;
  const std::pair<HumanBone, BodyPart> starts[] = {{HumanBone::Head, BodyPart::Head},
                                                   {HumanBone::LeftUpperArm, BodyPart::Arms},
                                                   {HumanBone::RightUpperArm, BodyPart::Arms},
                                                   {HumanBone::LeftUpperLeg, BodyPart::Legs},
                                                   {HumanBone::RightUpperLeg, BodyPart::Legs}};
  for (std::size_t joint = 0; joint < rig.joints.size(); ++joint) {
    const std::int32_t parent = rig.joints[joint].parent;
    if (parent >= 0) parts[joint] = parts[static_cast<std::size_t>(parent)];
    for (const auto& [bone, part] : starts) {
      if (HumanJoint(rig, bone) == static_cast<std::int32_t>(joint)) parts[joint] = part;
    }
  }
  return parts;
}

// The joint a click on a part picks: the one that leads the part.
std::int32_t LeadingJoint(const Rig& rig, BodyPart part) {
  if (!rig.humanoid) return 0;
  switch (part) {
    case BodyPart::Head:
      return HumanJoint(rig, HumanBone::Head);
    case BodyPart::Body:
      return HumanJoint(rig, HumanBone::Chest) >= 0 ? HumanJoint(rig, HumanBone::Chest)
                                                    : HumanJoint(rig, HumanBone::Spine);
    case BodyPart::Arms:
      return HumanJoint(rig, HumanBone::LeftUpperArm);
    case BodyPart::Legs:
      return HumanJoint(rig, HumanBone::LeftUpperLeg);
  }
  return 0;
}

// Each triangle's part, mesh by mesh: the part of the joint that moves it most.
std::vector<std::vector<BodyPart>> TriangleParts(const std::vector<ConvertedMesh>& meshes,
                                                 const std::vector<BodyPart>& partOfJoint) {
  std::vector<std::vector<BodyPart>> parts;
  for (const ConvertedMesh& mesh : meshes) {
    std::vector<BodyPart>& ofMesh = parts.emplace_back();
    ofMesh.reserve(mesh.triangles.size());
    for (const Triangle& triangle : mesh.triangles) {
      ofMesh.push_back(partOfJoint[static_cast<std::size_t>(DominantJoint(mesh, triangle))]);
    }
  }
  return parts;
}

// A region's positions (skinned as the meshes' are) and its triangles' corners into them.
struct Region {
  std::vector<VERTEX> positions;
  std::vector<unsigned int> corners;

  std::size_t Triangles() const { return corners.size() / 3; }
};

// The triangles of one part, gathered from every mesh with the positions they use.
Region PartRegion(const std::vector<ConvertedMesh>& meshes,
                  const std::vector<std::vector<BodyPart>>& triangleParts, BodyPart part) {
  Region region;
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    const ConvertedMesh& mesh = meshes[m];
    std::vector<std::int32_t> copied(mesh.positions.size(), -1);
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
      if (triangleParts[m][t] != part) continue;
      for (const std::uint32_t corner : mesh.triangles[t]) {
        if (copied[corner] < 0) {
          copied[corner] = static_cast<std::int32_t>(region.positions.size());
          VERTEX& vertex = region.positions.emplace_back(RestVertex(mesh.positions[corner]));
          vertex.influences = InfluencesOf(mesh.skins[corner]);
        }
        region.corners.push_back(static_cast<unsigned int>(copied[corner]));
      }
    }
  }
  return region;
}

// The region simplified as kFinePickTriangles says, its edges against the other parts kept where
// they are so that no click falls between two parts.
void Coarsen(Region& region) {
  const std::size_t triangles = region.Triangles();
  if (triangles <= kFinePickTriangles) return;
  const std::size_t count = region.positions.size();
  std::vector<float> places;
  places.reserve(3 * count);
  for (const VERTEX& vertex : region.positions) {
    places.insert(places.end(), {static_cast<float>(vertex.rest.x),
                                 static_cast<float>(vertex.rest.y),
                                 static_cast<float>(vertex.rest.z)});
  }
  std::vector<unsigned int>& corners = region.corners;
  // Positions at one place (the two sides of a texture seam) made one, so that the simplifier
  // sees the surface they share.
  std::vector<unsigned int> remap(count);
  const std::size_t welded = meshopt_generateVertexRemap(
      remap.data(), corners.data(), corners.size(), places.data(), count, 3 * sizeof(float));
  meshopt_remapIndexBuffer(corners.data(), corners.data(), corners.size(), remap.data());
  meshopt_remapVertexBuffer(places.data(), places.data(), count, 3 * sizeof(float), remap.data());
  const std::size_t target = std::max(triangles / 8, kFinePickTriangles);
  std::vector<unsigned int> kept(corners.size());
  kept.resize(meshopt_simplify(kept.data(), corners.data(), corners.size(), places.data(), welded,
                               3 * sizeof(float), 3 * target, kPickError,
                               meshopt_SimplifyLockBorder, nullptr));

  // The positions the kept triangles use, in their first order.
  std::vector<VERTEX> weldedVertices(welded);
  for (std::size_t v = 0; v < count; ++v) weldedVertices[remap[v]] = region.positions[v];
  std::vector<std::int32_t> index(welded, -1);
  std::vector<VERTEX> positions;
  for (unsigned int& corner : kept) {
    std::int32_t& place = index[corner];
    if (place < 0) {
      place = static_cast<std::int32_t>(positions.size());
      positions.push_back(weldedVertices[corner]);
    }
    corner = static_cast<unsigned int>(place);
  }
  region.positions = std::move(positions);
  region.corners = std::move(kept);
}

std::unique_ptr<MESH> RegionMesh(Region region) {
  auto mesh = std::make_unique<MESH>();
  mesh->positions = std::move(region.positions);
  mesh->faces.resize(region.Triangles());
  for (std::size_t corner = 0; corner < region.corners.size(); ++corner) {
    FACE& face = mesh->faces[corner / 3];
    face.positionIndices.push_back(static_cast<std::int32_t>(region.corners[corner]));
    face.uvIndices.push_back(-1);
    face.normalIndices.push_back(-1);
  }
  return mesh;
}

}  // namespace

void AddPickRegions(const std::vector<ConvertedMesh>& meshes, Rig& rig) {
  const std::vector<std::vector<BodyPart>> triangleParts =
      TriangleParts(meshes, PartOfJoints(rig));
  for (const BodyPart part : {BodyPart::Head, BodyPart::Body, BodyPart::Arms, BodyPart::Legs}) {
    Region region = PartRegion(meshes, triangleParts, part);
    if (region.corners.empty()) continue;
    Coarsen(region);
    std::unique_ptr<MESH> mesh = RegionMesh(std::move(region));
    const std::string& joint = rig.joints[static_cast<std::size_t>(LeadingJoint(rig, part))].name;
    mesh->name = kPickMeshNames[static_cast<std::size_t>(part)];
    mesh->pickingName = joint;
    mesh->visible = false;
    rig.picks.push_back({part, mesh->name, joint});
    rig.meshes.push_back(std::move(mesh));
    rig.morphTracks.emplace_back();
  }
}

void AddBoundingBox(const Extent& visible, Rig& rig) {
  auto box = std::make_unique<MESH>();
  box->name = kBoundingBoxName;
  box->isBoundingBox = true;
  box->visible = false;
  const Vec3 margin{kBoxMargin, kBoxMargin, kBoxMargin};
  const Vec3 corners[2] = {visible.low - margin, visible.high + margin};
  // surface_builder's AddBoxCorners makes the same corners, but lives with the default
  // character's shapes, which the importer does not link.
  for (int corner = 0; corner < 8; ++corner) {
    box->positions.push_back(
        RestVertex({corners[corner & 1].x, corners[(corner >> 1) & 1].y, corners[corner >> 2].z}));
  }
  rig.meshes.push_back(std::move(box));
  rig.morphTracks.emplace_back();
}
