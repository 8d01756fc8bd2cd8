// A model made into the character's rig, step by step: the joints and their bind pose, the
// meshes in world space, the turn and fit into the character's space, the simplification, the
// textures, and the records the scene holds (meshes, blend targets, pick regions, the box).
#include "tools/nimbet_import/character_rig.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "scene/scene_lexer.h"
#include "tools/nimbet_import/expression_tracks.h"
#include "tools/nimbet_import/finite_values.h"
#include "tools/nimbet_import/humanoid_map.h"
#include "tools/nimbet_import/mesh_conversion.h"
#include "tools/nimbet_import/mesh_records.h"
#include "tools/nimbet_import/mesh_simplification.h"
#include "tools/nimbet_import/pick_regions.h"
#include "tools/nimbet_import/rig_joints.h"
#include "tools/nimbet_import/rig_space.h"
#include "tools/nimbet_import/rotation.h"
#include "tools/nimbet_import/storable_names.h"
#include "tools/nimbet_import/texture_conversion.h"

namespace {

// The program poses every joint at every frame and keeps a baked curve per animated channel, so
// a rig of more joints than any character needs (VRM models with hair and skirt bones have a few
// hundred) is refused rather than made slow.
constexpr std::size_t kMaxJoints = 1024;
// The program deforms every visible and pick position on the CPU at every frame.
constexpr std::size_t kMaxPositions = 2'000'000;

RigResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

Extent TurnedExtent(const std::vector<ConvertedMesh>& meshes, const Quaternion& turn) {
  Extent extent;
  for (const ConvertedMesh& mesh : meshes) {
    for (const Vec3& p : mesh.positions) extent.Add(Rotate(turn, p));
  }
  return extent;
}

Extent SceneExtent(const std::vector<ConvertedMesh>& meshes) {
  Extent extent;
  for (const ConvertedMesh& mesh : meshes) {
    for (const Vec3& p : mesh.positions) extent.Add(p);
  }
  return extent;
}

// A model scaled to the character's height lies within this distance of the origin, unless it
// is a needle or its morph targets fly off: then it is no character, and its numbers might not
// even fit the floats the program draws with.
constexpr double kSceneReach = 1e6;

bool WithinReach(const std::vector<Vec3>& points) {
  return std::all_of(points.begin(), points.end(), [](const Vec3& p) {
    return std::fabs(p.x) <= kSceneReach && std::fabs(p.y) <= kSceneReach &&
           std::fabs(p.z) <= kSceneReach;
  });
}

bool WithinReach(const std::vector<ConvertedMesh>& meshes) {
  return std::all_of(meshes.begin(), meshes.end(), [](const ConvertedMesh& mesh) {
    return WithinReach(mesh.positions) &&
           std::all_of(mesh.morphs.begin(), mesh.morphs.end(),
                       [](const ConvertedMorph& morph) { return WithinReach(morph.positions); });
  });
}

// Which images the meshes show, and whether any of them shows through one.
std::vector<ImageUse> ImageUses(const SourceModel& source,
                                const std::vector<ConvertedMesh>& meshes) {
  std::vector<ImageUse> uses(source.images.size());
  for (const ConvertedMesh& mesh : meshes) {
    const std::int32_t material = source.meshes[static_cast<std::size_t>(mesh.source)].material;
    if (mesh.uvs.empty() || material < 0 ||
        static_cast<std::size_t>(material) >= source.materials.size()) {
      continue;
    }
    const SourceMaterial& used = source.materials[static_cast<std::size_t>(material)];
    if (used.image < 0 || static_cast<std::size_t>(used.image) >= uses.size()) continue;
    ImageUse& use = uses[static_cast<std::size_t>(used.image)];
    use.used = true;
    use.keepsAlpha = use.keepsAlpha || used.alpha != AlphaUse::Opaque;
  }
  return uses;
}

std::string PositionsProblem(const Rig& rig) {
  std::size_t positions = 0;
  for (const auto& mesh : rig.meshes) positions += mesh->positions.size();
  if (positions <= kMaxPositions) return {};
  return "the character would have " + std::to_string(positions) + " positions, more than the " +
         std::to_string(kMaxPositions) + " it can move; ask for fewer triangles";
}

bool JointsFinite(const Rig& rig) {
  return std::all_of(rig.joints.begin(), rig.joints.end(), [](const RigJoint& joint) {
    return IsFinite(joint.restTranslation) && IsFinite(joint.restScale) &&
           IsFinite(joint.restEuler) && IsFinite(joint.worldPosition);
  });
}

void Summarise(const Rig& rig, std::size_t visibleMeshes, ImportReport& report) {
  report.meshes = static_cast<std::int32_t>(visibleMeshes);
  report.joints = static_cast<std::int32_t>(rig.joints.size());
  report.blendShapes = 0;
  for (const std::vector<std::string>& tracks : rig.morphTracks) {
    report.blendShapes += static_cast<std::int32_t>(tracks.size());
  }
  report.textures = static_cast<std::int32_t>(rig.textures.size());
  report.humanoid = rig.humanoid;
}

}  // namespace

RigResult BuildRig(const SourceModel& source, const ImportOptions& options, ImportReport& report) {
  Rig rig;
  const std::vector<Matrix4x4> nodeWorlds = NodeWorldMatrices(source);
  const BindPose bind = ChooseJoints(source, nodeWorlds, rig);
  if (!bind.error.empty()) return Failure(bind.error);
  if (rig.joints.size() > kMaxJoints) {
    return Failure("the model has " + std::to_string(rig.joints.size()) +
                   " joints, more than the " + std::to_string(kMaxJoints) +
                   " a character can move");
  }
  MapHumanoid(source, rig);

  MeshConversion conversion = ConvertMeshes(source, nodeWorlds, rig, report);
  if (!conversion.error.empty()) return Failure(conversion.error);
  std::vector<ConvertedMesh>& meshes = conversion.meshes;
  if (meshes.empty()) return Failure("the model has no triangles to draw");

  rig.turn = UprightTurn(source, rig, bind.worlds);
  if (std::string error = FitToFloor(TurnedExtent(meshes, rig.turn), rig); !error.empty()) {
    return Failure(error);
  }
  for (ConvertedMesh& mesh : meshes) MoveIntoScene(rig, mesh);
  PlaceJoints(bind.worlds, rig, report);
  if (!WithinReach(meshes) || !JointsFinite(rig)) {
    return Failure("the model is too wide for its height to be scaled to the character's size");
  }

  report.trianglesBefore = TriangleCount(meshes);
  SimplifyMeshes(meshes, source, options.maxTriangles, report);
  report.trianglesAfter = TriangleCount(meshes);
  // Triangles of no area are all that some meshes hold, and simplifying leaves none of them.
  std::erase_if(meshes, [](const ConvertedMesh& mesh) { return mesh.triangles.empty(); });
  if (meshes.empty()) return Failure("the model has no triangles with an area to draw");

  ConvertedTextures textures = ConvertTextures(source, ImageUses(source, meshes), report);
  UniqueNames meshNames(kNodeNameLimit);
  for (const char* name : kPickMeshNames) meshNames.Reserve(name);
  meshNames.Reserve(kBoundingBoxName);
  AddMeshRecords(meshes, source, textures, meshNames, rig);
  MapExpressions(source, rig);
  AddPickRegions(meshes, rig);
  AddBoundingBox(SceneExtent(meshes), rig);
  rig.textures = std::move(textures.files);
  if (std::string problem = PositionsProblem(rig); !problem.empty()) return Failure(problem);

  Summarise(rig, meshes.size(), report);
  return {std::move(rig), {}};
}
