// The cost of the per-frame CPU deformation: a 100,000-vertex mesh skinned to a chain of 4 joints
// with 4 influences per vertex, counted in vertex influences per second on one core. The goal is
// 50 million, which leaves a 30-frames-per-second character most of its frame for drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "anim/joint_pose.h"
#include "anim/mesh_deformation.h"
#include "scene/scene_records.h"

namespace {

constexpr int kVertexCount = 100000;
constexpr int kJointCount = 4;
constexpr int kFrame = 10;

std::unique_ptr<ANIM> Keys(double atZero, double atTen) {
  auto curve = std::make_unique<ANIM>(2);
  curve->keyTimes = {0.0, 10.0};
  curve->keyValues = {atZero, atTen};
  return curve;
}

struct SkinnedScene {
  std::vector<std::unique_ptr<JOINT>> joints;
  std::vector<std::unique_ptr<MESH>> meshes;
};

// A chain of joints one unit apart, each bending by a different angle, and vertices spread along
// it whose four weights vary from vertex to vertex, so nothing about the data is uniform.
SkinnedScene MakeScene() {
  SkinnedScene scene;
  for (int j = 0; j < kJointCount; ++j) {
    auto joint = std::make_unique<JOINT>();
    joint->parent = j - 1;
    joint->translateX = Keys(j == 0 ? 0.0 : 1.0, j == 0 ? 0.0 : 1.0);
    joint->rotateZ = Keys(0.0, 10.0 + 7.0 * j);
    joint->rotateY = Keys(0.0, -5.0 * j);
    scene.joints.push_back(std::move(joint));
  }
  bool sceneChanged = false;
  EvaluateJoints(scene.joints, kFrame, 0, true, sceneChanged);

  auto mesh = std::make_unique<MESH>();
  mesh->positions.resize(kVertexCount);
  for (int i = 0; i < kVertexCount; ++i) {
    const double along = 4.0 * i / kVertexCount;
    const Vector4 rest{along, 0.1 * (i % 17), 0.05 * (i % 11), 1.0};
    VERTEX& vertex = mesh->positions[static_cast<std::size_t>(i)];
    vertex.rest = rest;
    vertex.current = rest;
    const double first = 0.4 + 0.01 * (i % 10);
    vertex.influences = {{i % kJointCount, first},
                         {(i + 1) % kJointCount, 0.3},
                         {(i + 2) % kJointCount, 0.2},
                         {(i + 3) % kJointCount, 0.1 - 0.01 * (i % 10)}};
  }
  mesh->renderPositions.assign(4 * mesh->positions.size(), 0.0);
  scene.meshes.push_back(std::move(mesh));
  return scene;
}

void BM_DeformPositions(benchmark::State& state) {
  SkinnedScene scene = MakeScene();
  const MESH& mesh = *scene.meshes[0];
  for (auto _ : state) {
    DeformMeshes(scene.meshes, scene.joints, kFrame);
    benchmark::DoNotOptimize(mesh.renderPositions.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mesh.positions.size()) * 4);
}
BENCHMARK(BM_DeformPositions)->Unit(benchmark::kMillisecond);

// A whole frame's pose: the joints, then the mesh, as the frame draw runs them.
void BM_PoseFrame(benchmark::State& state) {
  SkinnedScene scene = MakeScene();
  bool sceneChanged = false;
  for (auto _ : state) {
    EvaluateJoints(scene.joints, kFrame, 0, true, sceneChanged);
    DeformMeshes(scene.meshes, scene.joints, kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertexCount * 4);
}
BENCHMARK(BM_PoseFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
