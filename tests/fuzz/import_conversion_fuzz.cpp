// Turns a small model made from the fuzzer's bytes into a character, as the importer does after
// reading a file: rig, clip actions, generated motions, assembly, and the scene written. Nodes
// with any parents and matrices (NaN and huge numbers among them), meshes with any indices and
// weights, morph targets and clips with any keys. The model may be refused with a reason; a
// character made of it must be one the scene writer takes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "scene/scene_writer.h"
#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/character_assembly.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/clip_actions.h"
#include "tools/nimbet_import/generated_motions.h"
#include "tools/nimbet_import/motion_timeline.h"
#include "tools/nimbet_import/rotation.h"
#include "xml/code_pages_iconv.h"

namespace {

// Every count stays small: the conversion's cost is in what the model holds, not in the bytes.
constexpr int kMaxNodes = 12;
constexpr int kMaxMeshes = 3;
constexpr int kMaxPositions = 16;
constexpr int kMaxTriangles = 12;
constexpr int kMaxBones = 4;
constexpr int kMaxWeights = 12;
constexpr int kMaxMorphs = 3;
constexpr int kMaxClips = 3;
constexpr int kMaxChannels = 4;
constexpr int kMaxKeys = 6;
constexpr int kMaxImageSide = 4;

class ModelBytes {
 public:
  ModelBytes(const std::uint8_t* bytes, std::size_t size) : data_(bytes, size) {}

  int Count(int most) { return data_.ConsumeIntegralInRange(0, most); }
  bool Flag() { return data_.ConsumeBool(); }
  // An index into a list of `count`, or now and then one beside it.
  std::int32_t Index(int count) { return data_.ConsumeIntegralInRange(-2, count + 1); }
  std::string Name() { return data_.ConsumeRandomLengthString(12); }

  // Mostly an ordinary number; now and then one that breaks arithmetic.
  double Number() {
    switch (data_.ConsumeIntegralInRange(0, 19)) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        return std::numeric_limits<double>::infinity();
      case 2:
        return -1e300;
      case 3:
        return 1e300;
      case 4:
        return 0.0;
      default:
        return data_.ConsumeFloatingPointInRange(-4.0, 4.0);
    }
  }
  Vec3 Vector() { return {Number(), Number(), Number()}; }
  Quaternion Rotation() { return {Number(), Number(), Number(), Number()}; }

  Matrix4x4 Matrix() {
    if (Flag()) {
      return Compose({Vector(), Normalised(Rotation()), Flag() ? Vec3{1, 1, 1} : Vector()});
    }
    Matrix4x4 m;
    for (double& element : m) element = Number();
    return m;
  }

  SourceModel Model() {
    SourceModel model;
    model.format = "fuzz";
    const int nodes = Count(kMaxNodes);
    for (int node = 0; node < nodes; ++node)
      model.nodes.push_back({Name(), Index(nodes), Matrix()});
    const int meshes = Count(kMaxMeshes);
    for (int mesh = 0; mesh < meshes; ++mesh) model.meshes.push_back(Mesh(nodes));
    const int materials = Count(2);
    for (int material = 0; material < materials; ++material) {
      model.materials.push_back(
          {Name(), {1, 1, 1, 1}, Index(1), AlphaUse::Opaque, Flag(), Number()});
    }
    if (Flag()) model.images.push_back(Image());
    const int clips = Count(kMaxClips);
    for (int clip = 0; clip < clips; ++clip) model.clips.push_back(Clip(nodes, meshes));
    model.upAxis = static_cast<UpAxis>(Count(3));
    model.facesMinusZ = Flag();
    for (std::int32_t& bone : model.humanoid.bones) bone = Flag() ? Index(nodes) : -1;
    return model;
  }

 private:
  SourceMesh Mesh(int nodes) {
    SourceMesh mesh;
    mesh.name = Name();
    mesh.node = Index(nodes);
    mesh.material = Index(2);
    const int positions = Count(kMaxPositions);
    for (int i = 0; i < positions; ++i) mesh.positions.push_back(Vector());
    for (int i = Flag() ? Count(kMaxPositions) : 0; i > 0; --i) mesh.normals.push_back(Vector());
    for (int i = Flag() ? Count(kMaxPositions) : 0; i > 0; --i) {
      mesh.uvs.push_back({static_cast<float>(Number()), static_cast<float>(Number())});
    }
    const auto vertex = [&] {
      return data_.ConsumeIntegralInRange<std::uint32_t>(0, kMaxPositions + 1);
    };
    for (int i = Count(kMaxTriangles); i > 0; --i)
      mesh.triangles.push_back({vertex(), vertex(), vertex()});
    for (int i = Count(kMaxBones); i > 0; --i) {
      SourceBone bone{Index(nodes), Matrix(), {}};
      for (int w = Count(kMaxWeights); w > 0; --w)
        bone.weights.push_back({vertex(), static_cast<float>(Number())});
      mesh.bones.push_back(std::move(bone));
    }
    for (int i = Count(kMaxMorphs); i > 0; --i) {
      SourceMorphTarget morph{Name(), {}, {}};
      const int count = Flag() ? positions : Count(kMaxPositions);
      for (int p = 0; p < count; ++p) morph.positions.push_back(Vector());
      mesh.morphs.push_back(std::move(morph));
    }
    return mesh;
  }

  SourceImage Image() {
    SourceImage image;
    image.source = Name();
    image.width = Count(kMaxImageSide);
    image.height = Count(kMaxImageSide);
    image.rgba = data_.ConsumeBytes<std::uint8_t>(
        static_cast<std::size_t>(Count(4 * kMaxImageSide * kMaxImageSide)));
    return image;
  }

  template <typename Value, typename Make>
  std::vector<Key<Value>> Keys(Make make) {
    std::vector<Key<Value>> keys;
    for (int i = Count(kMaxKeys); i > 0; --i) keys.push_back({Number(), make()});
    return keys;
  }

  SourceClip Clip(int nodes, int meshes) {
    SourceClip clip;
    clip.name = Name();
    clip.seconds = Number();
    for (int i = Count(kMaxChannels); i > 0; --i) {
      clip.nodes.push_back({Index(nodes), Keys<Vec3>([&] { return Vector(); }),
                            Keys<Quaternion>([&] { return Rotation(); }),
                            Keys<Vec3>([&] { return Vector(); })});
    }
    for (int i = Count(2); i > 0; --i) {
      clip.morphs.push_back({Index(meshes), Keys<std::vector<double>>([&] {
                               std::vector<double> weights;
                               for (int w = Count(kMaxMorphs); w > 0; --w)
                                 weights.push_back(Number());
                               return weights;
                             })});
    }
    return clip;
  }

  FuzzedDataProvider data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  ModelBytes input(bytes, size);
  ImportOptions options;
  options.maxTriangles = 1 + input.Count(64);
  options.motions = input.Flag();
  options.language = input.Flag() ? Language::English : Language::Japanese;
  // The command starts the clips at 1, before the generated motions; alone they may start later.
  const std::int32_t firstClipId = options.motions ? 1 : 1 + input.Count(100);
  const SourceModel source = input.Model();

  ImportReport report;
  RigResult built = BuildRig(source, options, report);
  if (!built.rig) return 0;
  Rig& rig = *built.rig;
  CharacterPackage character;
  MotionTimeline timeline(rig);
  const std::int32_t clips =
      AddClipActions(source, rig, timeline, character.actions, firstClipId, report);
  if (options.motions) {
    IconvCodePages codePages;
    AddGeneratedMotions(rig, options, firstClipId + clips, timeline, codePages, character);
  }
  AssembleCharacter(std::move(rig), timeline, character);
  const SceneWriteResult scene =
      WriteScene(character.model, character.scene, SceneStorage::Scrambled);
  if (!scene.ok()) {
    std::fprintf(stderr, "the scene writer refused: %s\n", scene.error.c_str());
    std::abort();  // the conversion made something a scene cannot hold
  }
  return 0;
}
