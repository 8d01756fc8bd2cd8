#include "tools/nimbet_import/pick_regions.h"

#include <cstdint>
#include <memory>
#include <string>

#include "tools/nimbet_import/mesh_records.h"

namespace {

// The box leaves this much room around the character at rest, as the default character's does.
constexpr double kBoxMargin = 1.0;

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

// The triangles of one part, gathered from every mesh with the positions they use.
std::unique_ptr<MESH> PartMesh(const std::vector<ConvertedMesh>& meshes,
                               const std::vector<BodyPart>& partOfJoint, BodyPart part) {
  auto region = std::make_unique<MESH>();
  for (const ConvertedMesh& mesh : meshes) {
    std::vector<std::int32_t> copied(mesh.positions.size(), -1);
    for (const Triangle& triangle : mesh.triangles) {
      if (partOfJoint[static_cast<std::size_t>(DominantJoint(mesh, triangle))] != part) continue;
      FACE& face = region->faces.emplace_back();
      for (const std::uint32_t corner : triangle) {
        if (copied[corner] < 0) {
          copied[corner] = static_cast<std::int32_t>(region->positions.size());
          VERTEX& vertex = region->positions.emplace_back(RestVertex(mesh.positions[corner]));
          vertex.influences = InfluencesOf(mesh.skins[corner]);
        }
        face.positionIndices.push_back(copied[corner]);
        face.uvIndices.push_back(-1);
        face.normalIndices.push_back(-1);
      }
    }
  }
  return region;
}

}  // namespace

void AddPickRegions(const std::vector<ConvertedMesh>& meshes, Rig& rig) {
  const std::vector<BodyPart> partOfJoint = PartOfJoints(rig);
  for (const BodyPart part : {BodyPart::Head, BodyPart::Body, BodyPart::Arms, BodyPart::Legs}) {
    std::unique_ptr<MESH> region = PartMesh(meshes, partOfJoint, part);
    if (region->faces.empty()) continue;
    const std::string& joint = rig.joints[static_cast<std::size_t>(LeadingJoint(rig, part))].name;
    region->name = kPickMeshNames[static_cast<std::size_t>(part)];
    region->pickingName = joint;
    region->visible = false;
    rig.picks.push_back({part, region->name, joint});
    rig.meshes.push_back(std::move(region));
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
