/*
 * Checks how mesh vertices get their skin influences: WeightByBoneDistance blends the listed bones
 * by nearness, and WeightToJoint binds every vertex to one joint. Points appends rest positions to
 * a mesh and returns the index range they take, and each weighting call touches only that range.
 * WeightOf reads back one joint's share from a vertex. The tests cover three things: a limb's
 * middle following its own bone, an equal blend where two bones meet, and at most kMaxInfluences
 * shares summing to one.
 */
#include "tools/make_character/bone_weights.h"

#include <gtest/gtest.h>

#include "scene/scene_records.h"

namespace {

// The range is half-open and starts after any earlier vertices, e.g. an empty mesh given three
// points returns {0, 3}, and a later call of two returns {3, 5}.
VertexRange Points(MESH& mesh, std::initializer_list<Vec3> points) {
  const auto first = static_cast<std::int32_t>(mesh.positions.size());
  for (const Vec3& p : points) {
    VERTEX vertex;
    vertex.rest = {p.x, p.y, p.z, 1};
    mesh.positions.push_back(vertex);
  }
  return {first, static_cast<std::int32_t>(mesh.positions.size())};
}

// An absent joint reads as 0.0, so expecting 1.0 also proves the joint is listed.
double WeightOf(const VERTEX& vertex, std::int32_t joint) {
  for (const Influence& influence : vertex.influences) {
    if (influence.joint == joint) return influence.weight;
  }
  return 0.0;
}

// An arm along -y: the upper arm (joint 1) from 0 to -10, the forearm (joint 2) from -10 to -20.
const Bone kArm[] = {{1, {0, 0, 0}, {0, -10, 0}}, {2, {0, -10, 0}, {0, -20, 0}}};

TEST(BoneWeightsTest, ThePartOfALimbFollowsItsBoneAndTheJointBlendsBoth) {
  MESH mesh;
  // The middle point is 1.5 from the elbow that both bones share, so it is as near one bone as the
  // other and should split 0.5 each; the outer two lie beside a single bone.
  const VertexRange range = Points(mesh, {{1.5, -3, 0}, {1.5, -10, 0}, {1.5, -17, 0}});
  WeightByBoneDistance(mesh, range, kArm, 1.5);
  EXPECT_DOUBLE_EQ(WeightOf(mesh.positions[0], 1), 1.0);
  EXPECT_NEAR(WeightOf(mesh.positions[1], 1), 0.5, 1e-12);
  EXPECT_NEAR(WeightOf(mesh.positions[1], 2), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(WeightOf(mesh.positions[2], 2), 1.0);
}

TEST(BoneWeightsTest, KeepsFourInfluencesSummingToOne) {
  const Bone fan[] = {{0, {0, 0, 0}, {1, 0, 0}},  {1, {0, 0, 0}, {0, 1, 0}},
                      {2, {0, 0, 0}, {0, 0, 1}},  {3, {0, 0, 0}, {-1, 0, 0}},
                      {4, {0, 0, 0}, {0, -1, 0}}, {5, {0, 0, 0}, {0, 0, -1}}};
  MESH mesh;
  const VertexRange range = Points(mesh, {{0.1, 0.2, 0.3}, {0, 0, 0}});
  // Every bone is within reach of both points, so six candidates must be cut down to four.
  WeightByBoneDistance(mesh, range, fan, 10.0);
  for (const VERTEX& vertex : mesh.positions) {
    ASSERT_EQ(vertex.influences.size(), kMaxInfluences);
    double sum = 0.0;
    for (const Influence& influence : vertex.influences) sum += influence.weight;
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
  // At the shared origin every bone is as near: the first four in order keep equal shares.
  EXPECT_EQ(mesh.positions[1].influences[3].joint, 3);
}

TEST(BoneWeightsTest, RigidPartsFollowOneJoint) {
  MESH mesh;
  // A vertex outside the range, which WeightToJoint must leave with no influences.
  Points(mesh, {{9, 9, 9}});
  const VertexRange range = Points(mesh, {{1, 2, 3}, {4, 5, 6}});
  WeightToJoint(mesh, range, 7);
  EXPECT_TRUE(mesh.positions[0].influences.empty());
  for (std::size_t i = 1; i < 3; ++i) {
    ASSERT_EQ(mesh.positions[i].influences.size(), 1u);
    EXPECT_EQ(mesh.positions[i].influences[0].joint, 7);
    EXPECT_EQ(mesh.positions[i].influences[0].weight, 1.0);
  }
}

}  // namespace
