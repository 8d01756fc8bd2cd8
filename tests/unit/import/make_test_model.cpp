// make-test-model: writes the test humanoid to a file, for end-to-end tests and benchmarks that
// need a model on disk.
//   make-test-model OUT.glb|OUT.vrm [--vrm0|--vrm1] [--mixamo|--blender] [--triangles N] [--zup]
//                   [--no-morphs] [--no-clips]
// A .vrm name without --vrm0 gets the VRM 1.0 extension. --blender also turns each joint's axes
// along its bone, as Blender exports rigs.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "tests/unit/import/gltf_fixture.h"

namespace {

// Printed to stderr whenever ParseArguments refuses the command line.
constexpr const char* kUsage =
    "usage: make-test-model OUT.glb|OUT.vrm [--vrm0|--vrm1] [--mixamo|--blender] "
    "[--triangles N] [--zup] [--no-morphs] [--no-clips]\n";

struct Request {
  std::string path;
  HumanoidOptions options;
};

// Accepts only text that is wholly a whole number of at least 1. "500x" stops before the x and is
// refused, and so are 0, negatives and values too large for int64.
std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// Returns nullopt for an unknown option, a second path, a bad --triangles value or no path. A
// --triangles with nothing after it falls through to the final else and is refused.
std::optional<Request> ParseArguments(int argc, char** argv) {
  Request request;
  bool versionGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--vrm0" || argument == "--vrm1") {
      // versionGiven records an explicit choice, so the .vrm default below does not override it.
      request.options.vrm = argument == "--vrm0" ? FixtureVrm::Version0 : FixtureVrm::Version1;
      versionGiven = true;
    } else if (argument == "--mixamo") {
      request.options.rig = FixtureRig::Mixamo;
    } else if (argument == "--blender") {
      request.options.rig = FixtureRig::Blender;
      request.options.jointAxesAlongBones = true;
    } else if (argument == "--zup") {
      request.options.zUpCentimetres = true;
    } else if (argument == "--no-morphs") {
      request.options.morphs = false;
    } else if (argument == "--no-clips") {
      request.options.clips = false;
    } else if (argument == "--triangles" && i + 1 < argc) {
      const auto triangles = Number(argv[++i]);
      if (!triangles) return std::nullopt;
      request.options.subdivisions = SubdivisionsForTriangles(*triangles);
    } else if (!argument.starts_with("--") && request.path.empty()) {
      request.path = argument;
    } else {
      return std::nullopt;
    }
  }
  if (request.path.empty()) return std::nullopt;
  // Only a .vrm name with no version flag is switched to VRM 1.0. Other names keep the options'
  // default.
  if (!versionGiven && request.path.ends_with(".vrm")) request.options.vrm = FixtureVrm::Version1;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Request> request = ParseArguments(argc, argv);
  if (!request) {
    std::fputs(kUsage, stderr);
    // Exits with 2 for bad arguments and 1 when the file cannot be written.
    return 2;
  }
  const std::vector<std::uint8_t> bytes = MakeHumanoidGlb(request->options);
  std::ofstream file(request->path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check means a failure while flushing also shows up in the stream's state.
  file.close();
  if (!file) {
    std::fprintf(stderr, "make-test-model: cannot write %s\n", request->path.c_str());
    return 1;
  }
  // The count comes from the subdivisions by formula, not from reading back the bytes.
  std::printf("%s: %lld triangles, %zu bytes\n", request->path.c_str(),
              static_cast<long long>(HumanoidTriangles(request->options.subdivisions)), bytes.size());
  return 0;
}
