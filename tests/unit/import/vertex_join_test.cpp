#include "tools/nimbet_import/vertex_join.h"

#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

namespace {

// A square as two triangles of three vertices each, as FBX readers give it: corners 1 and 2 are
// the same vertices as 3 and 4; vertex 6 no triangle uses.
SourceMesh SplitSquare() {
  SourceMesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
  mesh.normals.assign(7, {0, 0, 1});
  mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 0}};
  mesh.triangles = {{0, 1, 2}, {3, 4, 5}};
  SourceBone bone;
  bone.node = 0;
  for (std::uint32_t v = 0; v < 7; ++v) bone.weights.push_back({v, 1.0f});
  mesh.bones = {bone};
  SourceMorphTarget raised;
  raised.name = "raised";
  for (const Vec3& p : mesh.positions) raised.positions.push_back(p + Vec3{0, 0, 1});
  mesh.morphs = {raised};
  return mesh;
}

TEST(VertexJoin, IdenticalVerticesBecomeOneAndUnusedOnesGo) {
  SourceMesh mesh = SplitSquare();
  JoinIdenticalVertices(mesh);
  ASSERT_EQ(mesh.positions.size(), 4u);
  EXPECT_EQ(mesh.normals.size(), 4u);
  EXPECT_EQ(mesh.uvs.size(), 4u);
  ASSERT_EQ(mesh.morphs[0].positions.size(), 4u);
  EXPECT_EQ(mesh.triangles[0], (std::array<std::uint32_t, 3>{0, 1, 2}));
  EXPECT_EQ(mesh.triangles[1], (std::array<std::uint32_t, 3>{2, 1, 3}));
  EXPECT_EQ(mesh.positions[3], (Vec3{0, 1, 0}));
  EXPECT_EQ(mesh.morphs[0].positions[3], (Vec3{0, 1, 1}));
  // One weight per joined vertex, not one per vertex joined into it.
  ASSERT_EQ(mesh.bones[0].weights.size(), 4u);
  for (std::uint32_t v = 0; v < 4; ++v) EXPECT_EQ(mesh.bones[0].weights[v].vertex, v);
}

// Vertices alike at rest stay apart when anything else tells them apart.
struct Difference {
  const char* name;
  void (*make)(SourceMesh& mesh);  // makes vertex 4 differ from vertex 1
};

const Difference kDifferences[] = {
    {"MorphPosition", [](SourceMesh& m) { m.morphs[0].positions[4].z = 2; }},
    {"MorphNormal",
     [](SourceMesh& m) {
       m.morphs[0].normals.assign(7, {0, 0, 1});
       m.morphs[0].normals[4] = {0, 1, 0};
     }},
    {"Normal",
     [](SourceMesh& m) {
       m.normals[4] = {0, 1, 0};
     }},
    {"TextureCoordinates",
     [](SourceMesh& m) {
       m.uvs[4] = {0.5f, 1};
     }},
    {"Weight", [](SourceMesh& m) { m.bones[0].weights[4].weight = 0.5f; }},
    {"Bone",
     [](SourceMesh& m) {
       SourceBone other;
       other.weights = {{4, 0.25f}};
       m.bones.push_back(other);
     }},
};

class VertexJoinDifferences : public testing::TestWithParam<Difference> {};

TEST_P(VertexJoinDifferences, KeepVerticesApart) {
  SourceMesh mesh = SplitSquare();
  GetParam().make(mesh);
  JoinIdenticalVertices(mesh);
  EXPECT_EQ(mesh.positions.size(), 5u);
  EXPECT_NE(mesh.triangles[1][1], mesh.triangles[0][1]);
}

INSTANTIATE_TEST_SUITE_P(VertexJoin, VertexJoinDifferences, testing::ValuesIn(kDifferences),
                         CaseName<Difference>);

// A file may weight a vertex to one bone twice (two joint slots naming the same joint): both
// weights stay.
TEST(VertexJoin, RepeatedWeightsOfAVertexStay) {
  SourceMesh mesh = SplitSquare();
  mesh.bones[0].weights.push_back({0, 0.5f});
  mesh.bones[0].weights[0].weight = 0.5f;
  JoinIdenticalVertices(mesh);
  float vertexZero = 0.0f;
  for (const BoneWeight& weight : mesh.bones[0].weights) {
    if (weight.vertex == 0) vertexZero += weight.weight;
  }
  EXPECT_FLOAT_EQ(vertexZero, 1.0f);
}

}  // namespace
