// What an import costs beside the library that reads the model: a skinned humanoid of about
// 20 000 triangles with morph targets and clips, as a GLB file on disk, loaded by assimp alone
// (with the post-processing the importer asks for) and imported whole by nimbet-import (reading,
// conversion, simplification check, motions, the folder written). The goal is at most three
// times assimp's own load.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/import/gltf_fixture.h"
#include "tools/nimbet_import/import_command.h"
#include "xml/code_pages_iconv.h"

namespace {

constexpr std::int64_t kTriangles = 20000;

struct BenchFiles {
  std::filesystem::path folder;
  std::filesystem::path model;
  std::filesystem::path character;

  BenchFiles() {
    folder = std::filesystem::temp_directory_path() / "nimbet-import-bench";
    std::filesystem::create_directories(folder);
    model = folder / "humanoid.vrm";
    character = folder / "humanoid";
    HumanoidOptions options;
    options.vrm = FixtureVrm::Version1;
    options.subdivisions = SubdivisionsForTriangles(kTriangles);
    options.textureWidth = 512;
    options.textureHeight = 512;
    const std::vector<std::uint8_t> glb = MakeHumanoidGlb(options);
    std::ofstream(model, std::ios::binary)
        .write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
  }
  ~BenchFiles() { std::filesystem::remove_all(folder); }
};

const BenchFiles& Files() {
  static const BenchFiles files;
  return files;
}

void AssimpLoad(benchmark::State& state) {
  const std::filesystem::path& model = Files().model;
  std::ifstream file(model, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(
        bytes.data(), bytes.size(),
        aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_JoinIdenticalVertices |
            aiProcess_GenSmoothNormals | aiProcess_FlipUVs | aiProcess_ValidateDataStructure,
        "glb");
    if (!scene) state.SkipWithError(importer.GetErrorString());
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(AssimpLoad)->Unit(benchmark::kMillisecond);

void WholeImport(benchmark::State& state) {
  const BenchFiles& files = Files();
  const std::vector<std::string> arguments{files.model.string(), "-o", files.character.string()};
  IconvCodePages codePages;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunImport(arguments, out, err, codePages) != 0) state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(WholeImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
