// Files made to hurt the reader, or just broken: each is refused with one line naming the file
// and the problem, and nothing is read. The glTF cases start from a good GLB with one fault put
// in, most of them faults assimp would not survive if it were handed the file.
#include "tools/nimbet_import/model_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "tests/unit/import/gltf_fixture.h"
#include "tests/unit/tools/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kModels = "/usr/share/assimp/models";

// Checks the form every refusal must take: no model, and an error that starts with the given name
// and ": ", contains the problem text somewhere and has no newline. rfind from position 0 can only
// match at the start, so comparing it with 0 is a prefix test.
void ExpectRefusal(const ModelReadResult& result, const std::string& name,
                   const std::string& problem) {
  EXPECT_FALSE(result.model.has_value());
  EXPECT_EQ(result.error.rfind(name + ": ", 0), 0u) << result.error;
  EXPECT_NE(result.error.find(problem), std::string::npos) << result.error;
  EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
}

// Non-const nlohmann operator[] adds missing keys and pads short arrays with nulls instead of
// throwing. These helpers therefore depend on the fixture's layout: on any other layout they build
// nulls, and the get<std::size_t>() calls on those nulls throw.
json& BodyAttributes(json& document) {
  return document["meshes"][kBodyMesh]["primitives"][0]["attributes"];
}
json& BodyPositions(json& document) {
  // Follows the body primitive's POSITION index into the accessor list, so edits here break the
  // very data the body mesh reads.
  return document["accessors"][BodyAttributes(document)["POSITION"].get<std::size_t>()];
}
json& FirstSampler(json& document) { return document["animations"][0]["samplers"][0]; }
// The accessor named by the first sampler's input, which holds that sampler's key times.
json& KeyTimes(json& document) {
  return document["accessors"][FirstSampler(document)["input"].get<std::size_t>()];
}

// One glTF fault. name becomes the test case's name, breakIt edits the parsed JSON of a good model
// in place, and problem is a fragment the error must contain.
struct BrokenGltf {
  const char* name;
  void (*breakIt)(json& document);
  const char* problem;
};

// Each case makes a single change to the humanoid fixture. The expected texts show that the
// fixture has 22 nodes and 2 meshes, with the body on node 20 and 450 body vertices.
const BrokenGltf kBrokenGltf[] = {
    {"NodeCycle", [](json& d) { d["nodes"][1]["children"].push_back(kRootNode); },
     "node children form a cycle"},
    {"NodeWithTwoParents", [](json& d) { d["nodes"][kRootNode]["children"].push_back(2); },
     "node 2 has two parents"},
    {"NodeItsOwnChild", [](json& d) { d["nodes"][3]["children"].push_back(3); },
     "node 3 is its own child"},
    {"SceneRootUnderANode", [](json& d) { d["scenes"][0]["nodes"].push_back(1); },
     "node 1 has two parents"},
    {"ChildOutOfRange", [](json& d) { d["nodes"][kRootNode]["children"].push_back(999); },
     "node 0: a child is not one of the 22 nodes"},
    {"MeshOutOfRange", [](json& d) { d["nodes"][kBodyNode]["mesh"] = 99; },
     "node 20: its mesh is not one of the 2 meshes"},
    {"SkinOutOfRange", [](json& d) { d["nodes"][kBodyNode]["skin"] = 5; },
     "node 20: its skin is not one of"},
    {"JointOutOfRange", [](json& d) { d["skins"][0]["joints"][0] = 999; },
     "skin 0: a joint is not one of"},
    {"JointNotAnIndex", [](json& d) { d["skins"][0]["joints"][0] = "hips"; },
     "skin 0: a joint is not one of"},
    {"AccessorOutOfRange", [](json& d) { BodyAttributes(d)["NORMAL"] = 999; },
     "mesh 0 primitive 0: attribute NORMAL is not one of"},
    {"BufferViewOutOfRange", [](json& d) { BodyPositions(d)["bufferView"] = 999; },
     "its buffer view is not one of"},
    {"AbsurdAccessorCount", [](json& d) { BodyPositions(d)["count"] = 4000000000u; },
     "reaches beyond its buffer view"},
    {"AccessorPastItsView", [](json& d) { BodyPositions(d)["byteOffset"] = 4; },
     "reaches beyond its buffer view"},
    {"ViewPastItsBuffer", [](json& d) { d["bufferViews"][0]["byteLength"] = 1u << 30; },
     "buffer view 0 reaches beyond its buffer"},
    {"ElementsOverlapping",
     [](json& d) {
       // A stride of 8 bytes is shorter than one glTF position (three 4-byte floats, 12 bytes), so
       // consecutive elements would share bytes.
       d["bufferViews"][BodyPositions(d)["bufferView"].get<std::size_t>()]["byteStride"] = 8;
     },
     "elements overlap"},
    {"SparseWithoutViews",
     [](json& d) {
       // The sparse indices and values are given without a bufferView, so there is nothing to read
       // them from; the expected error names the view of the indices.
       BodyPositions(d)["sparse"] = {
           {"count", 1}, {"indices", {{"componentType", 5123}}}, {"values", json::object()}};
     },
     "the view of its sparse indices is not one of"},
    {"AttributeCountsDiffer",
     [](json& d) {
       // Borrows the face mesh's NORMAL accessor, whose 45 entries cannot cover the body's 450
       // vertices.
       BodyAttributes(d)["NORMAL"] =
           d["meshes"][kFaceMesh]["primitives"][0]["attributes"]["NORMAL"];
     },
     "attribute NORMAL has 45 values for 450 vertices"},
    {"WeightsWithoutJoints",
     [](json& d) { BodyAttributes(d)["WEIGHTS_1"] = BodyAttributes(d)["WEIGHTS_0"]; },
     "not as many joint sets as weight sets"},
    {"SkinWithoutInverseBindMatrices", [](json& d) { d["skins"][0].erase("inverseBindMatrices"); },
     "skin 0 has no inverse bind matrices"},
    {"FewerInverseBindMatricesThanJoints",
     [](json& d) {
       // A count of 2 is below the skin's joint count, so some joints would have no inverse bind
       // matrix.
       d["accessors"][d["skins"][0]["inverseBindMatrices"].get<std::size_t>()]["count"] = 2;
     },
     "fewer inverse bind matrices than joints"},
    {"SamplerWithoutKeys", [](json& d) { KeyTimes(d)["count"] = 0; }, "has no keys"},
    {"CubicSplineShortOfValues", [](json& d) { FirstSampler(d)["interpolation"] = "CUBICSPLINE"; },
     "too few values for its keys"},
    {"ChannelWithoutNode",
     [](json& d) { d["animations"][0]["channels"][0]["target"].erase("node"); },
     "animation 0 channel 0: its node is not one of"},
    {"ChannelSamplerOutOfRange", [](json& d) { d["animations"][0]["channels"][0]["sampler"] = 77; },
     "its sampler is not one of"},
    {"NestedTooDeep",
     [](json& d) {
       // Wraps an empty array 150 times, so the reader must stop at its nesting limit rather than
       // follow the nesting down; only the message is checked, not the limit's value.
       json deep = json::array();
       for (int i = 0; i < 150; ++i) deep = json::array({deep});
       d["extras"] = deep;
     },
     "nests deeper than"},
    {"GltfOne", [](json& d) { d["asset"]["version"] = "1.0"; }, "only 2.0 is read"},
    {"NodesNotAList", [](json& d) { d["nodes"] = json::object(); }, "\"nodes\" is not a list"},
    {"PointsOnly",
     [](json& d) {
       // glTF mode 0 draws points, so once each mesh's first primitive is switched, no mesh is
       // left with triangles.
       for (json& mesh : d["meshes"]) mesh["primitives"][0]["mode"] = 0;
     },
     "nothing drawable (no mesh with triangles)"},
};

class BrokenGltfFiles : public testing::TestWithParam<BrokenGltf> {};

// Each case starts from freshly made parts, so faults never pile up across cases. The edited JSON
// is packed into a GLB, and refusals name it model.glb.
TEST_P(BrokenGltfFiles, AreRefused) {
  GltfParts parts = MakeHumanoidParts();
  GetParam().breakIt(parts.json);
  ExpectRefusal(ReadModelBytes(PackGlb(parts), "glb", {}), "model.glb", GetParam().problem);
}

// CaseName<BrokenGltf> is given to gtest as the name generator, so each instance is reported under
// its own case name.
INSTANTIATE_TEST_SUITE_P(ModelFile, BrokenGltfFiles, testing::ValuesIn(kBrokenGltf),
                         CaseName<BrokenGltf>);

// Builds a fresh good GLB on each call, so cases that edit the bytes never share their input.
std::vector<std::uint8_t> GoodGlb() { return MakeHumanoidGlb(); }

// Copies the characters without a terminating zero byte.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One byte-level fault. bytes builds the whole input, and extension picks the reader and also
// forms the name model.<extension> that starts the error.
struct BrokenBytes {
  const char* name;
  std::vector<std::uint8_t> (*bytes)();
  const char* extension;
  const char* problem;
};

// Empty input gets a different message per extension: glb and vrm are taken as binary glTF and
// gltf as JSON, while fbx gets the generic not-a-model message. Plain text named txt, fbx or x
// also gets that generic message.
const BrokenBytes kBrokenBytes[] = {
    {"EmptyGlb", [] { return std::vector<std::uint8_t>(); }, "glb", "not a binary glTF file"},
    {"EmptyVrm", [] { return std::vector<std::uint8_t>(); }, "vrm", "not a binary glTF file"},
    {"EmptyFbx", [] { return std::vector<std::uint8_t>(); }, "fbx", "not a model file ("},
    {"EmptyGltf", [] { return std::vector<std::uint8_t>(); }, "gltf",
     "its JSON document is malformed"},
    {"TextFile", [] { return Bytes("just some words\n"); }, "txt", "not a model file ("},
    {"TextNamedFbx", [] { return Bytes("just some words\n"); }, "fbx", "not a model file ("},
    {"TextNamedX", [] { return Bytes("just some words\n"); }, "x", "not a model file ("},
    {"TruncatedGlb",
     [] {
       std::vector<std::uint8_t> glb = GoodGlb();
       // Halving the file leaves its header whole but drops most of the chunk data, so the lengths
       // the header declares run past the bytes present.
       glb.resize(glb.size() / 2);
       return glb;
     },
     "glb", "binary glTF file cut short"},
    {"GlbOfVersionOne",
     [] {
       std::vector<std::uint8_t> glb = GoodGlb();
       // In a GLB header the version is a little-endian 32-bit value starting at byte 4. The good
       // file stores 2 there with zero high bytes, so writing 1 makes the version 1.
       glb[4] = 1;
       return glb;
     },
     "glb", "a version other than 2"},
    {"GlbWithoutJson", [] { return PackGlb("", {}); }, "glb", "its JSON document is malformed"},
    {"GlbWithJsonArray", [] { return PackGlb("[1, 2]", {}); }, "glb", "not an object"},
};

class BrokenModelBytes : public testing::TestWithParam<BrokenBytes> {};

TEST_P(BrokenModelBytes, AreRefused) {
  // Copied into a std::string so that one value both picks the reader and builds the expected name
  // "model." + extension.
  const std::string extension = GetParam().extension;
  ExpectRefusal(ReadModelBytes(GetParam().bytes(), extension, {}), "model." + extension,
                GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(ModelFile, BrokenModelBytes, testing::ValuesIn(kBrokenBytes),
                         CaseName<BrokenBytes>);

// Limits low enough for the test model to cross, one at a time.
struct LimitCase {
  const char* name;
  // Lowers one field of otherwise default limits, so each case crosses exactly one limit.
  void (*lower)(ModelLimits& limits);
  const char* problem;
};

// The fixture crosses each lowered limit: 22 nodes against 10, 450 body vertices against 100, more
// than one animation and more than 6 keys. For the whole-model vertex limit, morph target vertices
// are counted too.
const LimitCase kGltfLimits[] = {
    {"FileBytes", [](ModelLimits& l) { l.maxFileBytes = 1000; }, "larger than 1000 bytes"},
    {"Nodes", [](ModelLimits& l) { l.maxNodes = 10; }, "22 nodes (at most 10)"},
    {"NodeDepth", [](ModelLimits& l) { l.maxNodeDepth = 4; }, "nodes nested deeper than 4 levels"},
    {"VerticesPerMesh", [](ModelLimits& l) { l.maxVerticesPerMesh = 100; },
     "more vertices than 100"},
    {"Vertices", [](ModelLimits& l) { l.maxVertices = 500; },
     "more vertices (morph targets included) than 500"},
    {"Clips", [](ModelLimits& l) { l.maxClips = 1; }, "more animations than 1"},
    {"Keys", [](ModelLimits& l) { l.maxKeys = 6; }, "more animation keys than 6"},
};

class GltfBeyondLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(GltfBeyondLimits, IsRefusedBeforeAssimpReadsIt) {
  // Default-constructed limits with one field lowered; the good GLB is then read under them.
  ModelLimits limits;
  GetParam().lower(limits);
  ExpectRefusal(ReadModelBytes(GoodGlb(), "glb", {}, limits), "model.glb", GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(ModelFile, GltfBeyondLimits, testing::ValuesIn(kGltfLimits),
                         CaseName<LimitCase>);

// Other formats are checked once assimp has read them, before anything is copied.
struct SceneLimitCase {
  const char* name;
  const char* path;
  void (*lower)(ModelLimits& limits);
  const char* problem;
};

// These messages only say "more ... than", while the glTF ones give the count found, as in "22
// nodes (at most 10)".
const SceneLimitCase kSceneLimits[] = {
    {"FbxNodes", "FBX/animation_with_skeleton.fbx", [](ModelLimits& l) { l.maxNodes = 5; },
     "more nodes than 5"},
    {"FbxNodeDepth", "FBX/animation_with_skeleton.fbx", [](ModelLimits& l) { l.maxNodeDepth = 2; },
     "nodes nested deeper than 2 levels"},
    {"XVertices", "X/BCN_Epileptic.X", [](ModelLimits& l) { l.maxVerticesPerMesh = 1000; },
     "has more vertices than 1000"},
    {"XKeys", "X/BCN_Epileptic.X", [](ModelLimits& l) { l.maxKeys = 100; },
     "more animation keys than 100"},
    {"ColladaVertices", "Collada/duck.dae", [](ModelLimits& l) { l.maxVertices = 1000; },
     "more vertices (morph targets and repeated meshes included) than 1000"},
};

class SceneBeyondLimits : public testing::TestWithParam<SceneLimitCase> {};

TEST_P(SceneBeyondLimits, IsRefused) {
  const fs::path path = kModels / GetParam().path;
  // Skips rather than fails where the sample models are not installed.
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  ModelLimits limits;
  GetParam().lower(limits);
  // Here the error must start with the full path string, since the model is read from disk.
  ExpectRefusal(ReadModelFile(path, limits), path.string(), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(ModelFile, SceneBeyondLimits, testing::ValuesIn(kSceneLimits),
                         CaseName<SceneLimitCase>);

TEST(ModelFile, MissingFileIsRefused) {
  // absent.vrm is never written into the folder, so the path names nothing.
  const fs::path path = TemporaryFolder() / "absent.vrm";
  ExpectRefusal(ReadModelFile(path), path.string(), "no such file");
}

TEST(ModelFile, FolderIsRefused) {
  const fs::path folder = TemporaryFolder();
  // The path is the folder itself, so the reader is handed a directory.
  ExpectRefusal(ReadModelFile(folder), folder.string(), "a folder, not a file");
}

// A .gltf names its buffers; one outside the model's folder is not read, whatever it holds.
TEST(ModelFile, BuffersOutsideTheModelsFolderAreNotRead) {
  const fs::path folder = TemporaryFolder();
  fs::create_directory(folder / "model");
  GltfParts parts = MakeHumanoidParts();
  WriteFile(folder / "secret.bin", std::string(parts.binary.begin(), parts.binary.end()));
  for (const std::string& uri : {std::string("../secret.bin"), (folder / "secret.bin").string(),
                                 "file://" + (folder / "secret.bin").string()}) {
    parts.json["buffers"][0]["uri"] = uri;
    // The same model.gltf is rewritten on each pass, with only the buffer's uri changed.
    WriteFile(folder / "model" / "model.gltf", parts.json.dump());
    const ModelReadResult result = ReadModelFile(folder / "model" / "model.gltf");
    EXPECT_FALSE(result.model.has_value()) << uri;
    // The refusal carries the generic not-a-model message.
    EXPECT_NE(result.error.find("not a model file"), std::string::npos) << result.error;
  }
  // Beside the model, the same buffer is read.
  fs::copy_file(folder / "secret.bin", folder / "model" / "body.bin");
  parts.json["buffers"][0]["uri"] = "body.bin";
  WriteFile(folder / "model" / "model.gltf", parts.json.dump());
  EXPECT_TRUE(ReadModelFile(folder / "model" / "model.gltf").model.has_value());
}

// assimp's own collection of broken files: empty ones, one asking for hundreds of gigabytes, bad
// indices, recursive glTF nodes, wrong JSON types. Each is read or refused in one line.
TEST(ModelFile, BrokenTestModelsAreReadOrRefusedInOneLine) {
  // Subfolders of the sample models that hold broken or unusual files.
  const char* const folders[] = {"invalid",
                                 "glTF2/IndexOutOfRange",
                                 "glTF2/RecursiveNodes",
                                 "glTF2/IncorrectVertexArrays",
                                 "glTF2/TestNoRootNode",
                                 "glTF2/wrongTypes",
                                 "glTF2/SchemaFailures",
                                 "glTF2/MissingBin"};
  // Presence is judged by the invalid folder alone, and directory_iterator throws on any listed
  // folder that is missing.
  if (!fs::exists(kModels / "invalid")) GTEST_SKIP() << "no test models";
  std::size_t files = 0;
  for (const char* folder : folders) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kModels / folder)) {
      const ModelReadResult result = ReadModelFile(entry.path());
      ++files;
      // A file that reads is accepted; only refusals are held to the path prefix and the single
      // line.
      if (result.model) continue;
      EXPECT_EQ(result.error.rfind(entry.path().string() + ": ", 0), 0u) << result.error;
      EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
  }
  // More than 20 files shows the folders were really listed and the loop ran.
  EXPECT_GT(files, 20u);
}

}  // namespace
