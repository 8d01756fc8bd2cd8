// Models for the rig's tests, made as a model reader gives them, without any file: the test
// humanoid (humanoid_body.h) placed in any file space, and a strip of two joints.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "scene/scene_records.h"
#include "tests/unit/import/gltf_fixture.h"
#include "tests/unit/import/humanoid_body.h"
#include "tools/make_character/vec3.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/source_model.h"

struct HumanoidSourceOptions {
  FixtureRig rig = FixtureRig::Vroid;
  bool vrmMap = false;  // the humanoid map and expressions filled in, as a VRM file gives them
  // The root node's placement, which is the file's space: a z-up file holds the humanoid under
  // a root that turns its +y to +z, say.
  Matrix4x4 root = kIdentityMatrix;
  UpAxis upAxis = UpAxis::Unknown;
  bool facesMinusZ = false;  // the flag only; turn it with `root`
  BodyShape shape;
  bool morphs = true;
  // The node tree's rest pose has the left upper arm turned down by this many degrees about z,
  // while the skin stays bound in the T-pose, as files exported in a pose may have it.
  double bentArmDegrees = 0.0;
};

// Node 0 is the root "Armature", node 1 + j the joint HumanoidJoints()[j], then "Body" and
// "Face" (meshes 0 and 1, with the material "Skin" showing a 4 × 4 image).
SourceModel HumanoidSource(const HumanoidSourceOptions& options = {});
inline constexpr std::int32_t kHumanoidFaceMesh = 1;

// A 0.5-wide strip 2 tall standing on y = 0, four quads high, under "root": the joint "lower" at
// the origin moves its bottom, "upper" at y = 1 (a child of "lower") its top, the middle row
// follows both halves. No image; not a humanoid.
SourceModel StripSource();
inline constexpr std::int32_t kStripUpperNode = 2;

Matrix4x4 Translation(const Vec3& offset);
// A rotation about a unit axis of the file's space; degrees.
Matrix4x4 Rotation(const Vec3& axis, double degrees);
Matrix4x4 Scaling(double factor);

// Where the test humanoid's own point (y up, facing +z, metres) belongs in the character: scaled
// to 100 tall, its soles on the floor and its middle over the origin, whatever space the file
// held it in.
Vec3 ExpectedPlace(const Vec3& own);

// [SECTION] Looking at a rig

struct BuiltRig {
  Rig rig;
  ImportReport report;
};
// BuildRig with a test failure when it refuses the model.
BuiltRig BuildForTest(const SourceModel& source, std::int32_t maxTriangles = 1'000'000);

// The meshes the program draws: not the blend targets, pick regions or the box.
std::vector<const MESH*> DrawnMeshes(const Rig& rig);
const MESH* MeshNamed(const Rig& rig, const std::string& name);

// The box around the drawn meshes' positions.
struct Box {
  Vec3 low;
  Vec3 high;
};
Box DrawnBox(const Rig& rig);

// The rig's joints as JOINT records resting in the rest pose, each channel a one-key curve of
// its rest value, as the program poses them, with the rig's limits.
std::vector<std::unique_ptr<JOINT>> ProgramJoints(const Rig& rig);
Vec3 WorldPosition(const JOINT& joint);
Vec3 RestOf(const VERTEX& vertex);
Vec3 CurrentOf(const VERTEX& vertex);
