// How fast the scene reader turns a large character file into a model, against a floor that only
// splits the same bytes into lines and converts every number token with strtod; and how much
// memory the reader holds at its peak, against the size of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "scene/scene_lexer.h"
#include "tests/fuzz/fuzz_scene_target.h"

// [SECTION] Allocation tracking: every allocation of the process is counted, so the peak of one
// reader run is known exactly.
namespace {
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;
}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  liveBytes += size;
  if (liveBytes > peakBytes) peakBytes = liveBytes;
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
  liveBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

// [SECTION] The large scene

void AppendCurve(std::string& out, const char* key, int keys, double scale) {
  out += ' ';
  out += key;
  out += ' ' + std::to_string(keys);
  for (int k = 0; k < keys; ++k) {
    out += ' ' + std::to_string(k * 10 + 1) + ' ' + std::to_string(scale * (k % 7) * 0.1);
  }
  for (int k = 0; k < keys; ++k) out += " 0 1 15 1";
  out += '\n';
}

// Deterministic: 8 skinned meshes of 12,500 positions each, 20 joints with long curves, and a
// 1024 × 1024 embedded texture.
std::string LargeScene() {
  constexpr int kMeshes = 8;
  constexpr int kPositionsPerMesh = 12500;
  constexpr int kJoints = 20;
  std::string out = "time: 0 1200\nwindowsize: 240 320\n";
  for (int j = 0; j < kJoints; ++j) {
    out += "joint j" + std::to_string(j) + (j ? " j" + std::to_string(j - 1) : "") + "\n";
    out += " translation 0 1.5 0\n";
    for (const char* key : {"rotateX:", "rotateY:", "rotateZ:"}) AppendCurve(out, key, 120, 0.5);
  }
  char line[160];
  for (int m = 0; m < kMeshes; ++m) {
    const std::string name = "body" + std::to_string(m);
    out += "mesh " + name + " World\n color 0.8 0.7 0.6\n texture skin.tga\n";
    for (int i = 0; i < kPositionsPerMesh; ++i) {
      std::snprintf(line, sizeof line, " v %.6f %.6f %.6f\n", i * 0.001, (i % 97) * 0.01, m * 0.5);
      out += line;
    }
    for (int i = 0; i < kPositionsPerMesh; ++i) {
      std::snprintf(line, sizeof line, " vt %.5f %.5f\n", (i % 100) * 0.01, (i / 100) * 0.008);
      out += line;
    }
    for (int i = 0; i + 2 < kPositionsPerMesh; i += 3) {
      std::snprintf(line, sizeof line, " f %d/%d %d/%d %d/%d\n", i + 1, i + 1, i + 2, i + 2, i + 3, i + 3);
      out += line;
    }
    out += "skincluster " + name + "Skin\n target " + name + "\n joint 4 j0 j1 j2 j3\n";
    for (int i = 0; i < kPositionsPerMesh; ++i) {
      std::snprintf(line, sizeof line, " weight %d 0.4 0.3 0.2 0.1\n", i);
      out += line;
    }
  }
  out += "texture-data 1024 1024 skin.tga\n";
  for (int row = 0; row < 1024; ++row) {
    for (int column = 0; column < 1024; ++column) {
      out += std::to_string(0xFF000000u | static_cast<unsigned>(row * 1024 + column) * 2654435761u % 0xFFFFFF);
      out += column + 1 < 1024 ? ' ' : '\n';
    }
  }
  out += "texture-end\n";
  return out;
}

const std::string& Scene() {
  static const std::string scene = LargeScene();
  return scene;
}

// [SECTION] The two contenders

void BM_SceneReader(benchmark::State& state) {
  const std::string& scene = Scene();
  std::size_t peakOverFile = 0;
  for (auto _ : state) {
    FuzzSceneTarget target;
    SceneTarget run = target.Target();
    const std::size_t before = liveBytes;
    peakBytes = liveBytes;
    ReadSceneData(std::vector<char>(scene.begin(), scene.end()), "bench.txt", run);
    peakOverFile = peakBytes - before;
    benchmark::DoNotOptimize(target.model.meshes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.size()));
  state.counters["fileMB"] = static_cast<double>(scene.size()) / 1e6;
  state.counters["peakMB"] = static_cast<double>(peakOverFile) / 1e6;
  state.counters["peakPerFileByte"] = static_cast<double>(peakOverFile) / static_cast<double>(scene.size());
}
BENCHMARK(BM_SceneReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The least any reader must do: find the lines and convert the numbers.
void BM_SplitAndStrtodFloor(benchmark::State& state) {
  const std::string& scene = Scene();
  for (auto _ : state) {
    double sum = 0;
    std::string line;
    for (std::size_t start = 0; start < scene.size();) {
      const std::size_t end = scene.find('\n', start);
      line.assign(scene, start, end - start);
      const char* cursor = line.c_str();
      while (*cursor) {
        while (*cursor == ' ') ++cursor;
        char* after = nullptr;
        sum += std::strtod(cursor, &after);
        cursor = after == cursor ? cursor + 1 : after;
        while (*cursor && *cursor != ' ') ++cursor;
      }
      start = end + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scene.size()));
}
BENCHMARK(BM_SplitAndStrtodFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
