/*
 * Builds the test humanoid's rest-pose skeleton from a fixed joint table and turns it into
 * triangle meshes. AddTube adds a closed tube per bone, and Skin then gives every vertex its joint
 * weights from Influences. FaceMorph can add per-vertex offsets to the head. MakeBodyMesh builds
 * every tube except the head's, while MakeHeadMesh builds the head alone with twice as many sides.
 * Skin and FaceMorph both walk the finished positions, so they must run after all tubes are added.
 * HumanoidTriangles predicts the triangle total from the same side and ring formulas.
 */
#include "tests/unit/import/humanoid_body.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using enum HumanBone;

// Each row gives the bone, its parent's row, the rest position, the tube's far end and the radius.
// A parent's row always comes earlier in the table: LeftUpperArm's parent 5 is LeftShoulder, and
// each leg hangs from row 0, the hips.
const std::array<HumanoidJoint, kHumanoidJointCount> kJoints{{
    {Hips, -1, {0, 0.90, 0}, {0, 1.00, 0}, 0.13},
    {Spine, 0, {0, 1.00, 0}, {0, 1.15, 0}, 0.12},
    {Chest, 1, {0, 1.15, 0}, {0, 1.36, 0}, 0.13},
    {Neck, 2, {0, 1.36, 0}, {0, 1.42, 0}, 0.045},
    {Head, 3, {0, 1.42, 0}, {0, 1.60, 0}, 0.09},
    {LeftShoulder, 2, {0.04, 1.32, 0}, {0.17, 1.32, 0}, 0.05},
    {LeftUpperArm, 5, {0.17, 1.32, 0}, {0.44, 1.32, 0}, 0.045},
    {LeftLowerArm, 6, {0.44, 1.32, 0}, {0.68, 1.32, 0}, 0.04},
    {LeftHand, 7, {0.68, 1.32, 0}, {0.80, 1.32, 0}, 0.035},
    {RightShoulder, 2, {-0.04, 1.32, 0}, {-0.17, 1.32, 0}, 0.05},
    {RightUpperArm, 9, {-0.17, 1.32, 0}, {-0.44, 1.32, 0}, 0.045},
    {RightLowerArm, 10, {-0.44, 1.32, 0}, {-0.68, 1.32, 0}, 0.04},
    {RightHand, 11, {-0.68, 1.32, 0}, {-0.80, 1.32, 0}, 0.035},
    {LeftUpperLeg, 0, {0.09, 0.88, 0}, {0.09, 0.48, 0}, 0.07},
    {LeftLowerLeg, 13, {0.09, 0.48, 0}, {0.09, 0.05, 0}, 0.055},
    // The foot's tube runs forward with its radius equal to the ankle's height: the sole is y = 0.
    {LeftFoot, 14, {0.09, 0.05, 0}, {0.09, 0.05, 0.15}, 0.05},
    {RightUpperLeg, 0, {-0.09, 0.88, 0}, {-0.09, 0.48, 0}, 0.07},
    {RightLowerLeg, 16, {-0.09, 0.48, 0}, {-0.09, 0.05, 0}, 0.055},
    {RightFoot, 17, {-0.09, 0.05, 0}, {-0.09, 0.05, 0.15}, 0.05},
}};

// Row of Head in kJoints, which MakeBodyMesh skips and MakeHeadMesh builds alone.
constexpr std::size_t kHeadJoint = 4;

// Projects the point onto the bone's line and clamps t to [0, 1], so points past either end
// measure to that end. For Spine, (0,1,0) to (0,1.15,0), the point (0.1,1.2,0) gives t = 0.2/0.15,
// clamped to 1, and a distance of sqrt(0.01 + 0.0025) ≈ 0.112.
double DistanceToBone(const Vec3& point, const HumanoidJoint& joint) {
  const Vec3 along = joint.tip - joint.position;
  const double t = std::clamp(Dot(point - joint.position, along) / Dot(along, along), 0.0, 1.0);
  return Length(point - (joint.position + along * t));
}

// Each joint pulls a vertex with a Gaussian of its distance to the bone, a little wider than the
// bone's tube: a vertex in the middle of a bone follows that bone, one near a joint blends the
// bones meeting there, as a smooth hand-painted skin does.
std::vector<JointInfluence> Influences(const Vec3& point, std::size_t maxInfluences) {
  std::vector<JointInfluence> influences;
  for (std::size_t j = 0; j < kJoints.size(); ++j) {
    // For the hips (radius 0.13) the reach is 0.195. A vertex on the tube's surface, 0.13 away,
    // gets exp(-(0.13/0.195)²) ≈ 0.64.
    const double reach = 1.5 * kJoints[j].radius;
    const double pull = std::exp(-std::pow(DistanceToBone(point, kJoints[j]) / reach, 2.0));
    // The 1e-3 cut drops joints farther than about 2.63 reaches, since sqrt(ln 1000) ≈ 2.63.
    if (pull > 1e-3) influences.push_back({static_cast<std::int32_t>(j), static_cast<float>(pull)});
  }
  // The sort is stable, so joints of equal weight keep table order and the result is the same on
  // every run.
  std::ranges::stable_sort(influences, std::greater{}, &JointInfluence::weight);
  // Truncating before normalising makes the kept weights sum to 1.
  if (influences.size() > maxInfluences) influences.resize(maxInfluences);
  float sum = 0.0f;
  for (const JointInfluence& influence : influences) sum += influence.weight;
  // Raw weights of 0.64 and 0.32 become 0.667 and 0.333. An empty list skips both loops and is
  // returned empty.
  for (JointInfluence& influence : influences) influence.weight /= sum;
  return influences;
}

// Every vertex goes through here, which keeps positions, normals and uvs the same length.
void AddVertex(BodyMesh& mesh, const Vec3& position, const Vec3& normal, float u, float v) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back({u, v});
}

// Each index is narrowed to 32 bits as the mesh stores them.
void AddTriangle(BodyMesh& mesh, std::size_t a, std::size_t b, std::size_t c) {
  for (const std::size_t index : {a, b, c}) mesh.indices.push_back(static_cast<std::uint32_t>(index));
}

// A closed tube around a bone: `segments` rings along it (with a seam column repeated for the
// texture), and a flat cap at each end.
void AddTube(BodyMesh& mesh, const HumanoidJoint& joint, std::int32_t sides,
             std::int32_t segments) {
  // The tube is laid out with the frame's y axis along the bone, as the frame.Point call below
  // shows. Its x and z axes span the cross-section.
  const Frame frame = Frame::AlongY(joint.position, joint.tip - joint.position);
  const double length = Length(joint.tip - joint.position);
  // k = sides gives the angle 2π, the same direction as k = 0. That repeats the seam column with u
  // = 1 instead of 0.
  const auto radial = [&](std::int32_t k) {
    const double angle = 2.0 * std::numbers::pi * k / sides;
    return frame.xAxis * std::cos(angle) + frame.zAxis * std::sin(angle);
  };
  // side is this tube's first vertex index. at() counts sides + 1 vertices per ring, so with 4
  // sides, ring 1 and column 2 give side + 7.
  const std::size_t side = mesh.positions.size();
  const auto at = [&](std::int32_t ring, std::int32_t k) {
    return side + static_cast<std::size_t>(ring * (sides + 1) + k);
  };
  // This lays down segments + 1 rings of sides + 1 vertices. u runs 0 to 1 around the tube and v
  // runs 0 to 1 from position to tip.
  for (std::int32_t ring = 0; ring <= segments; ++ring) {
    const double t = static_cast<double>(ring) / segments;
    for (std::int32_t k = 0; k <= sides; ++k) {
      AddVertex(mesh, frame.Point({0, t * length, 0}) + radial(k) * joint.radius, radial(k),
                static_cast<float>(k) / static_cast<float>(sides), static_cast<float>(t));
    }
  }
  for (std::int32_t ring = 0; ring < segments; ++ring) {
    for (std::int32_t k = 0; k < sides; ++k) {
      // Each quad between two rings and two columns is split along its diagonal from (ring+1, k)
      // to (ring, k+1).
      AddTriangle(mesh, at(ring, k), at(ring + 1, k), at(ring, k + 1));
      AddTriangle(mesh, at(ring, k + 1), at(ring + 1, k), at(ring + 1, k + 1));
    }
  }
  // Caps get their own vertices, so their flat normals do not blend with the side's radial normals
  // at the rim.
  for (const bool end : {false, true}) {
    const Vec3 centre = end ? joint.tip : joint.position;
    // The start cap faces back along the bone and the end cap faces forward.
    const Vec3 normal = end ? frame.yAxis : frame.yAxis * -1.0;
    const std::size_t middle = mesh.positions.size();
    AddVertex(mesh, centre, normal, 0.5f, 0.5f);
    for (std::int32_t k = 0; k < sides; ++k) {
      const Vec3 out = radial(k);
      // Rim UVs map the disc into the unit square: a rim point along xAxis gets u = 1 and v = 0.5.
      AddVertex(mesh, centre + out * joint.radius, normal,
                static_cast<float>(0.5 + 0.5 * Dot(out, frame.xAxis)),
                static_cast<float>(0.5 + 0.5 * Dot(out, frame.zAxis)));
    }
    for (std::int32_t k = 0; k < sides; ++k) {
      const std::size_t here = middle + 1 + static_cast<std::size_t>(k);
      // The modulo closes the fan, so the last rim vertex joins the first. Caps have no seam
      // column, so each cap adds sides triangles.
      const std::size_t next = middle + 1 + static_cast<std::size_t>((k + 1) % sides);
      // The two caps face opposite ways, so their vertex order is reversed.
      if (end) {
        AddTriangle(mesh, middle, next, here);
      } else {
        AddTriangle(mesh, middle, here, next);
      }
    }
  }
}

// Clears any old weights and appends one list per position in order, so it must run after every
// vertex is added.
void Skin(BodyMesh& mesh, std::size_t maxInfluences) {
  mesh.influences.clear();
  for (const Vec3& position : mesh.positions) {
    mesh.influences.push_back(Influences(position, maxInfluences));
  }
}

// A morph target moving the front of the head between two heights (fractions of the head's
// height) by `offset`, most where the surface faces straight ahead.
std::vector<Vec3> FaceMorph(const BodyMesh& head, double from, double to, const Vec3& offset) {
  // The head runs from y = 1.42 to 1.60, so height is 0.18.
  const HumanoidJoint& joint = kJoints[kHeadJoint];
  const double height = joint.tip.y - joint.position.y;
  std::vector<Vec3> offsets;
  for (const Vec3& position : head.positions) {
    // level is 0 at the head's base and 1 at its top. For example, y = 1.51 gives 0.5.
    const double level = (position.y - joint.position.y) / height;
    // front is 0 on the back half and grows to 1 where z is a radius ahead of the head's axis.
    const double front = std::max(0.0, (position.z - joint.position.z) / joint.radius);
    // Vertices outside the band still get a zero offset, so the list has one entry per head
    // vertex.
    offsets.push_back(level >= from && level <= to ? offset * front : Vec3{});
  }
  return offsets;
}

}  // namespace

// Returns a reference to the namespace-level table, which lives for the whole program.
const std::array<HumanoidJoint, kHumanoidJointCount>& HumanoidJoints() { return kJoints; }

BodyMesh MakeBodyMesh(const BodyShape& shape) {
  BodyMesh mesh;
  for (std::size_t j = 0; j < kJoints.size(); ++j) {
    // With subdivisions s, each body tube has 4s sides and 2s rings of quads.
    if (j != kHeadJoint) AddTube(mesh, kJoints[j], 4 * shape.subdivisions, 2 * shape.subdivisions);
  }
  Skin(mesh, shape.maxInfluences);
  return mesh;
}

BodyMesh MakeHeadMesh(const BodyShape& shape, bool morphs) {
  BodyMesh mesh;
  // The head uses 8s sides against the body's 4s, but the same 2s rings.
  AddTube(mesh, kJoints[kHeadJoint], 8 * shape.subdivisions, 2 * shape.subdivisions);
  Skin(mesh, shape.maxInfluences);
  if (morphs) {
    // The targets are pushed in this order, after Skin, from final positions. A front vertex at
    // level 0.5 moves 0.01 m down in the first target.
    mesh.morphOffsets.push_back(FaceMorph(mesh, 0.45, 0.8, {0, -0.01, 0}));
    mesh.morphOffsets.push_back(FaceMorph(mesh, 0.0, 0.35, {0, -0.015, 0}));
    mesh.morphOffsets.push_back(FaceMorph(mesh, 0.25, 0.6, {0, 0.006, 0.004}));
  }
  return mesh;
}

std::int64_t HumanoidTriangles(std::int32_t subdivisions) {
  // A tube of n sides and m segments has 2nm triangles along it and n in each cap.
  const std::int64_t s = subdivisions;
  // For s = 1, a body tube has 2·4·2 + 2·4 = 24 triangles and the head 2·8·2 + 16 = 48. The total
  // is 18·24 + 48 = 480.
  const std::int64_t bodyTube = 2 * (4 * s) * (2 * s) + 2 * (4 * s);
  const std::int64_t headTube = 2 * (8 * s) * (2 * s) + 2 * (8 * s);
  return static_cast<std::int64_t>(kJoints.size() - 1) * bodyTube + headTube;
}
