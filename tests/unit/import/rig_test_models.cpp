/*
 * Builds in-memory source models for the rig tests and gives helpers that read back the rig
 * BuildRig makes. HumanoidSource lays the HumanoidJoints() tree out as nodes 1 + j under a root
 * node. MeshOf then turns the body and head meshes into skinned meshes whose bones name those same
 * nodes, so joint order and node numbering must stay in step. StripSource gives a small two-bone
 * strip, and ExpectedPlace predicts where a humanoid point lands once the importer has scaled and
 * placed the model. The other helpers wrap BuildRig with a test failure and collect drawn meshes,
 * boxes, posed joints and vertex positions.
 */
#include "tests/unit/import/rig_test_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "maths/curve.h"
#include "tools/nimbet_import/rotation.h"

namespace {

// Copies the body's vertex arrays, groups its flat index list into triangles, and turns per-vertex
// influences into per-bone weight lists.
SourceMesh MeshOf(const std::string& name, std::int32_t node, const BodyMesh& body) {
  SourceMesh mesh;
  mesh.name = name;
  mesh.node = node;
  mesh.material = 0;
  mesh.positions = body.positions;
  mesh.normals = body.normals;
  mesh.uvs = body.uvs;
  // The bound `i + 2 < size` drops a trailing partial triangle: with 7 indices only i = 0 and i =
  // 3 make triangles, and index 6 is ignored.
  for (std::size_t i = 0; i + 2 < body.indices.size(); i += 3) {
    mesh.triangles.push_back({body.indices[i], body.indices[i + 1], body.indices[i + 2]});
  }
  // A bone per joint that moves any vertex; its offset undoes the joint's place in the T-pose,
  // which is the bind pose.
  const auto& joints = HumanoidJoints();
  for (std::size_t j = 0; j < joints.size(); ++j) {
    SourceBone bone;
    // Node j + 1, because node 0 is the "Armature" root that HumanoidSource pushes before the
    // joints.
    bone.node = static_cast<std::int32_t>(j) + 1;
    bone.offset = Translation(joints[j].position * -1.0);
    // Scans every vertex for each joint. A vertex listing the same joint twice gets two weights in
    // that bone.
    for (std::size_t v = 0; v < body.influences.size(); ++v) {
      for (const JointInfluence& influence : body.influences[v]) {
        if (influence.joint == static_cast<std::int32_t>(j)) {
          bone.weights.push_back({static_cast<std::uint32_t>(v), influence.weight});
        }
      }
    }
    // Joints that move no vertex get no bone, so a bone's index in mesh.bones need not equal its
    // joint index.
    if (!bone.weights.empty()) mesh.bones.push_back(std::move(bone));
  }
  for (std::size_t m = 0; m < body.morphOffsets.size(); ++m) {
    SourceMorphTarget& morph = mesh.morphs.emplace_back();
    // Morph m is named kFaceMorphs[m], so body.morphOffsets must not hold more entries than
    // kFaceMorphs.
    morph.name = kFaceMorphs[m];
    for (std::size_t v = 0; v < body.positions.size(); ++v) {
      // Morph targets hold absolute positions, the rest position plus the offset, so each offset
      // list must be at least as long as positions.
      morph.positions.push_back(body.positions[v] + body.morphOffsets[m][v]);
    }
  }
  return mesh;
}

// Maps each HumanBone, used as an index, to node j + 1 as laid out by HumanoidSource, then adds
// one expression per fixture that drives a single morph of the face mesh.
void AddVrmMap(SourceModel& model) {
  const auto& joints = HumanoidJoints();
  for (std::size_t j = 0; j < joints.size(); ++j) {
    model.humanoid.bones[static_cast<std::size_t>(joints[j].bone)] =
        static_cast<std::int32_t>(j) + 1;
  }
  for (const FixtureExpression& fixture : kFixtureExpressions) {
    model.humanoid.expressions.push_back(
        {fixture.expression, {{kHumanoidFaceMesh, fixture.morph, fixture.weight}}});
  }
}

}  // namespace

Matrix4x4 Translation(const Vec3& offset) { return Compose({offset, {}, {1, 1, 1}}); }

// Builds the unit quaternion (cos θ/2, axis · sin θ/2). The axis must be unit length or the
// quaternion is not. For example, Rotation({0, 0, 1}, 90) gives w and z both about 0.7071.
Matrix4x4 Rotation(const Vec3& axis, double degrees) {
  // degrees · π / 360 is the half angle in radians: 90° gives π/4.
  const double half = degrees * std::numbers::pi / 360.0;
  return Compose(
      {{},
       {std::cos(half), axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half)},
       {1, 1, 1}});
}

Matrix4x4 Scaling(double factor) { return Compose({{}, {}, {factor, factor, factor}}); }

SourceModel HumanoidSource(const HumanoidSourceOptions& options) {
  SourceModel model;
  model.format = "test humanoid";
  model.upAxis = options.upAxis;
  model.facesMinusZ = options.facesMinusZ;
  // The root has parent -1 and carries options.root, so every joint and mesh node inherits the
  // file's space through it.
  model.nodes.push_back({"Armature", -1, options.root});
  const auto& joints = HumanoidJoints();
  for (const HumanoidJoint& joint : joints) {
    // Joint positions are absolute in the humanoid's own space, so a node's local translation is
    // its offset from the parent joint. A top joint (parent < 0) is measured from the origin.
    const Vec3 parent =
        joint.parent < 0 ? Vec3{} : joints[static_cast<std::size_t>(joint.parent)].position;
    Matrix4x4 local = Translation(joint.position - parent);
    if (joint.bone == HumanBone::LeftUpperArm) {
      // Multiply(local, R) applies R first, so the arm turns about its own joint: its position
      // stays put while its children swing. The negated angle about z carries +x toward -y.
      local = Multiply(local, Rotation({0, 0, 1}, -options.bentArmDegrees));
    }
    // joint.parent + 1 turns a joint index into a node index; a parent of -1 becomes 0, the
    // Armature.
    model.nodes.push_back({HumanoidBoneName(joint.bone, options.rig), joint.parent + 1, local});
  }
  // Taken after all joints are pushed, so it equals HumanoidJoints().size() + 1.
  const std::int32_t body = static_cast<std::int32_t>(model.nodes.size());
  model.nodes.push_back({"Body", 0, kIdentityMatrix});
  model.nodes.push_back({"Face", 0, kIdentityMatrix});
  // MeshOf sets material 0 on both meshes, so body and face share the single "Skin" material made
  // below.
  model.meshes.push_back(MeshOf("Body", body, MakeBodyMesh(options.shape)));
  model.meshes.push_back(MeshOf("Face", body + 1, MakeHeadMesh(options.shape, options.morphs)));
  SourceMaterial& skin = model.materials.emplace_back();
  skin.name = kMaterialName;
  skin.image = 0;
  SourceImage& image = model.images.emplace_back();
  image.source = "skin.png";
  image.width = 4;
  image.height = 4;
  // 4 × 4 pixels times 4 RGBA channels is 64 bytes, each set to 200.
  image.rgba.assign(4 * 4 * 4, 200);
  if (options.vrmMap) AddVrmMap(model);
  return model;
}

SourceModel StripSource() {
  SourceModel model;
  model.format = "test strip";
  // The mesh hangs on node 3 under the root, apart from the bones. "upper" sits 1 above "lower" as
  // its child.
  model.nodes = {{"root", -1, kIdentityMatrix},
                 {"lower", 0, kIdentityMatrix},
                 {"upper", 1, Translation({0, 1, 0})},
                 {"strip", 0, kIdentityMatrix}};
  SourceMesh& mesh = model.meshes.emplace_back();
  mesh.name = "strip";
  mesh.node = 3;
  constexpr int kRows = 5;
  SourceBone lower;
  lower.node = 1;
  SourceBone upper;
  upper.node = kStripUpperNode;
  // Undoes upper's rest height of 1, so vertices bind in upper's own space.
  upper.offset = Translation({0, -1, 0});
  for (int row = 0; row < kRows; ++row) {
    // Rows at y = 0, 0.5, 1, 1.5, 2 give a strip 2 tall.
    const double y = 0.5 * row;
    for (const double x : {-0.25, 0.25}) {
      // Two vertices per row, so vertex = 2 · row + column.
      const auto vertex = static_cast<std::uint32_t>(mesh.positions.size());
      mesh.positions.push_back({x, y, 0});
      mesh.normals.push_back({0, 0, 1});
      // u maps x from -0.25..0.25 to 0.25..0.75. v = 1 - y/2 gives v = 1 at the bottom (y = 0) and
      // v = 0 at the top (y = 2).
      mesh.uvs.push_back({static_cast<float>(x + 0.5), static_cast<float>(1.0 - y / 2)});
      // Rows 0 and 1 follow lower only, row 2 (y = 1) splits 0.5 / 0.5, and rows 3 and 4 follow
      // upper only.
      const float up = row < 2 ? 0.0f : row == 2 ? 0.5f : 1.0f;
      // Zero weights are left out, so only the row-2 vertices appear in both bones.
      if (up < 1.0f) lower.weights.push_back({vertex, 1.0f - up});
      if (up > 0.0f) upper.weights.push_back({vertex, up});
    }
    if (row > 0) {
      // base is the previous row's first vertex, and base + 2 is the current row's. For row 1,
      // base 0 gives triangles (0, 1, 3) and (0, 3, 2).
      const auto base = static_cast<std::uint32_t>(2 * (row - 1));
      mesh.triangles.push_back({base, base + 1, base + 3});
      mesh.triangles.push_back({base, base + 3, base + 2});
    }
  }
  mesh.bones = {lower, upper};
  return model;
}

Vec3 ExpectedPlace(const Vec3& own) {
  // The box is always taken from the default shape with morphs, so the prediction fits only
  // humanoids built that way.
  const BodyMesh body = MakeBodyMesh({});
  const BodyMesh head = MakeHeadMesh({}, true);
  // Start inverted, at ±1e9, so the first point sets both corners.
  Vec3 low{1e9, 1e9, 1e9};
  Vec3 high = low * -1.0;
  for (const BodyMesh* mesh : {&body, &head}) {
    for (const Vec3& p : mesh->positions) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  }
  // Ratio of the target height to the model's height: a model 1.8 tall gives 100 / 1.8 ≈ 55.6.
  const double scale = kCharacterHeight / (high.y - low.y);
  // x and z are centred on the box's middle; y is measured from the box's bottom and lifted to
  // kFloorHeight.
  return Vec3{(own.x - (low.x + high.x) / 2) * scale, kFloorHeight + (own.y - low.y) * scale,
              (own.z - (low.z + high.z) / 2) * scale};
}

BuiltRig BuildForTest(const SourceModel& source, std::int32_t maxTriangles) {
  ImportOptions options;
  options.maxTriangles = maxTriangles;
  BuiltRig built;
  RigResult result = BuildRig(source, options, built.report);
  // EXPECT rather than ASSERT, so on refusal the test is marked failed but goes on with a default
  // Rig and whatever report BuildRig filled.
  EXPECT_TRUE(result.rig) << result.error;
  if (result.rig) built.rig = std::move(*result.rig);
  return built;
}

std::vector<const MESH*> DrawnMeshes(const Rig& rig) {
  std::vector<const MESH*> drawn;
  for (const auto& mesh : rig.meshes) {
    // Keeps meshes whose `visible` is set and whose `visibility` is unset.
    if (mesh->visible && !mesh->visibility) drawn.push_back(mesh.get());
  }
  return drawn;
}

const MESH* MeshNamed(const Rig& rig, const std::string& name) {
  for (const auto& mesh : rig.meshes) {
    // Returns the first mesh with that name, or nullptr if none has it.
    if (mesh->name == name) return mesh.get();
  }
  return nullptr;
}

Box DrawnBox(const Rig& rig) {
  constexpr double kFar = 1e300;
  // Starts inverted at ±1e300. With no drawn positions, low stays above high. Rest positions are
  // used, not current ones.
  Box box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
  for (const MESH* mesh : DrawnMeshes(rig)) {
    for (const VERTEX& position : mesh->positions) {
      const Vec3 p = RestOf(position);
      box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
      box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)};
    }
  }
  return box;
}

std::vector<std::unique_ptr<JOINT>> ProgramJoints(const Rig& rig) {
  std::vector<std::unique_ptr<JOINT>> joints;
  for (const RigJoint& joint : rig.joints) {
    auto record = std::make_unique<JOINT>();
    record->name = joint.name;
    record->parent = joint.parent;
    record->translateX = OneKeyCurve(joint.restTranslation.x);
    record->translateY = OneKeyCurve(joint.restTranslation.y);
    record->translateZ = OneKeyCurve(joint.restTranslation.z);
    record->rotateX = OneKeyCurve(joint.restEuler.x);
    record->rotateY = OneKeyCurve(joint.restEuler.y);
    record->rotateZ = OneKeyCurve(joint.restEuler.z);
    record->scaleX = OneKeyCurve(joint.restScale.x);
    record->scaleY = OneKeyCurve(joint.restScale.y);
    record->scaleZ = OneKeyCurve(joint.restScale.z);
    // currentRotation also starts at the rest angles, so the joints begin in the rest pose before
    // any curve is evaluated.
    record->currentRotation = {joint.restEuler.x, joint.restEuler.y, joint.restEuler.z};
    record->rotationLimits = joint.limits;
    joints.push_back(std::move(record));
  }
  return joints;
}

Vec3 WorldPosition(const JOINT& joint) {
  // Reads the translation column of worldMatrix, so it is only meaningful once the caller has
  // composed the world matrices.
  return {joint.worldMatrix(0, 3), joint.worldMatrix(1, 3), joint.worldMatrix(2, 3)};
}

Vec3 RestOf(const VERTEX& vertex) { return {vertex.rest.x, vertex.rest.y, vertex.rest.z}; }
Vec3 CurrentOf(const VERTEX& vertex) {
  return {vertex.current.x, vertex.current.y, vertex.current.z};
}
