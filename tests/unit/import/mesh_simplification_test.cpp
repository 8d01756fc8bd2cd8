#include "tools/nimbet_import/mesh_simplification.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <tuple>

#include "tests/unit/import/rig_test_models.h"

namespace {

// A position as the rig holds it: place, normal and texture coordinate, which together say
// which position of the whole mesh a simplified one is (two tubes' caps meet at one place with
// one texture coordinate).
using VertexKey = std::tuple<double, double, double, double, double, double, double, double>;

VertexKey KeyOf(const MESH& mesh, std::int32_t position) {
  const auto index = static_cast<std::size_t>(position);
  const Vector4& p = mesh.positions[index].rest;
  const Vector4& n = mesh.normals[index].rest;
  const UVST& uv = mesh.uvs[index];
  return {p.x, p.y, p.z, n.x, n.y, n.z, uv.u, uv.v};
}

// What each position of the whole mesh is: its texture island (the triangles that share
// positions, which a texture seam separates), its skin and its blend targets' positions.
struct WholeVertex {
  std::size_t island = 0;
  std::vector<Influence> influences;
  std::vector<Vector4> targets;
};

std::size_t Root(std::vector<std::size_t>& parents, std::size_t i) {
  while (parents[i] != i) i = parents[i] = parents[parents[i]];
  return i;
}

std::map<VertexKey, WholeVertex> WholeVertices(const Rig& rig, const MESH& mesh) {
  std::vector<std::size_t> parents(mesh.positions.size());
  std::iota(parents.begin(), parents.end(), std::size_t{0});
  for (const FACE& face : mesh.faces) {
    for (const std::int32_t corner : face.positionIndices) {
      parents[Root(parents, static_cast<std::size_t>(corner))] =
          Root(parents, static_cast<std::size_t>(face.positionIndices[0]));
    }
  }
  std::map<VertexKey, WholeVertex> vertices;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    WholeVertex& whole = vertices[KeyOf(mesh, static_cast<std::int32_t>(v))];
    whole.island = Root(parents, v);
    whole.influences = mesh.positions[v].influences;
    for (const std::int32_t target : mesh.blendTargets) {
      whole.targets.push_back(rig.meshes[static_cast<std::size_t>(target)]->positions[v].rest);
    }
  }
  return vertices;
}

bool SameInfluences(const std::vector<Influence>& a, const std::vector<Influence>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Influence& x, const Influence& y) {
                      return x.joint == y.joint && x.weight == y.weight;
                    });
}

// Simplified to a tenth, the humanoid meets the budget, and every position left is one of the
// model's with its own texture coordinate, skin and target positions; no triangle joins two
// texture islands, so the seams stay where they were.
TEST(MeshSimplificationTest, MeetsTheBudgetKeepingSeamsSkinsAndTargets) {
  HumanoidSourceOptions options;
  options.shape.subdivisions = 8;
  const SourceModel source = HumanoidSource(options);
  const BuiltRig whole = BuildForTest(source);
  const BuiltRig simplified = BuildForTest(source, 2000);
  EXPECT_EQ(whole.report.trianglesAfter, HumanoidTriangles(8));
  EXPECT_EQ(simplified.report.trianglesBefore, HumanoidTriangles(8));
  EXPECT_LE(simplified.report.trianglesAfter, 2000);
  EXPECT_GE(simplified.report.trianglesAfter, 1000);

  for (const MESH* mesh : DrawnMeshes(simplified.rig)) {
    const MESH* wholeMesh = MeshNamed(whole.rig, mesh->name);
    ASSERT_NE(wholeMesh, nullptr);
    const std::map<VertexKey, WholeVertex> vertices = WholeVertices(whole.rig, *wholeMesh);
    for (const FACE& face : mesh->faces) {
      std::set<std::size_t> islands;
      for (const std::int32_t corner : face.positionIndices) {
        const auto found = vertices.find(KeyOf(*mesh, corner));
        ASSERT_NE(found, vertices.end());
        islands.insert(found->second.island);
        const VERTEX& position = mesh->positions[static_cast<std::size_t>(corner)];
        EXPECT_TRUE(SameInfluences(position.influences, found->second.influences));
        ASSERT_EQ(mesh->blendTargets.size(), found->second.targets.size());
        for (std::size_t t = 0; t < mesh->blendTargets.size(); ++t) {
          const MESH& target =
              *simplified.rig.meshes[static_cast<std::size_t>(mesh->blendTargets[t])];
          EXPECT_EQ(target.positions.size(), mesh->positions.size());
          EXPECT_EQ(target.positions[static_cast<std::size_t>(corner)].rest,
                    found->second.targets[t]);
        }
      }
      EXPECT_EQ(islands.size(), 1u);
    }
  }
}

}  // namespace

// A surface cut along every edge (each triangle its own piece of the texture) leaves the
// simplifier no seam-keeping collapse: the budget is still met, by clustering, and said so.
TEST(MeshSimplificationTest, ASurfaceOfSeamsAloneIsClusteredToTheBudget) {
  SourceModel source = StripSource();
  SourceMesh& mesh = source.meshes[0];
  mesh.positions.clear();
  mesh.normals.clear();
  mesh.uvs.clear();
  mesh.triangles.clear();
  mesh.bones.clear();
  constexpr int kSide = 20;
  const auto corner = [&](int x, int y, float u) {
    mesh.positions.push_back({x / 10.0, y / 10.0, 0});
    mesh.normals.push_back({0, 0, 1});
    mesh.uvs.push_back({u, static_cast<float>(y) / kSide});
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
  };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const auto u = static_cast<float>(mesh.triangles.size());
      mesh.triangles.push_back({corner(x, y, u), corner(x + 1, y, u), corner(x + 1, y + 1, u)});
      mesh.triangles.push_back(
          {corner(x, y, u + 1), corner(x + 1, y + 1, u + 1), corner(x, y + 1, u + 1)});
    }
  }
  const BuiltRig built = BuildForTest(source, 50);
  EXPECT_EQ(built.report.trianglesBefore, 2 * kSide * kSide);
  EXPECT_LE(built.report.trianglesAfter, 50);
  EXPECT_GT(built.report.trianglesAfter, 0);
  EXPECT_TRUE(std::any_of(built.report.dropped.begin(), built.report.dropped.end(),
                          [](const std::string& line) {
                            return line.find("simplified across them") != std::string::npos;
                          }));
}
