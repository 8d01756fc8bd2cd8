// Reading a model file, in steps: the bytes within the size limit; the format, from the content
// for binary glTF (VRM files are that whatever their name) and from the extension otherwise; for
// glTF, the document checked before assimp sees it and the VRM extensions read beside it; assimp's
// reading and post-processing; the scene copied into a SourceModel; for glTF, the file's own
// indices linked to what assimp made of them; the meshes finished (bones without a node left out,
// identical vertices joined).
#include "tools/nimbet_import/model_file.h"

#include <algorithm>
#include <array>
#include <new>

#include "tools/nimbet_import/assimp_import.h"
#include "tools/nimbet_import/glb_container.h"
#include "tools/nimbet_import/gltf_document.h"
#include "tools/nimbet_import/gltf_links.h"
#include "tools/nimbet_import/gltf_precheck.h"
#include "tools/nimbet_import/model_folder_files.h"
#include "tools/nimbet_import/scene_conversion.h"
#include "tools/nimbet_import/vertex_join.h"
#include "tools/nimbet_import/vrm_extensions.h"
#include "tools/nimbet_import/vrm_mapping.h"
#include "xml/ascii_case.h"

namespace fs = std::filesystem;

namespace {

// The formats the importer reads, by extension: those of rigged, animated characters.
struct Format {
  std::string_view extension;
  std::string_view name;
};
constexpr std::array<Format, 10> kFormats{{
    {"glb", "glTF"},
    {"vrm", "glTF"},
    {"gltf", "glTF"},
    {"fbx", "FBX"},
    {"dae", "COLLADA"},
    {"zae", "COLLADA"},
    {"x", "X"},
    {"obj", "OBJ"},
    {"pmx", "MMD"},
    {"pmd", "MMD"},
}};
constexpr std::string_view kFormatList =
    ".glb, .vrm, .gltf, .fbx, .dae, .zae, .x, .obj, .pmx and .pmd";

struct ModelSource {
  std::span<const std::uint8_t> bytes;
  std::string extension;  // lower case, no dot
  fs::path folder;
  std::string fileName;     // as assimp is told it
  std::string displayName;  // as messages name it
};

// What a glTF file says besides what assimp reads.
struct GltfSide {
  GltfDocument document;
  std::optional<VrmExtensions> vrm;
};

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

// The name with its extension, if any, replaced.
std::string WithExtension(const std::string& name, std::string_view extension) {
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + "." + std::string(extension);
}

const Format* FormatOf(std::string_view extension) {
  const auto found = std::find_if(kFormats.begin(), kFormats.end(), [&](const Format& format) {
    return format.extension == extension;
  });
  return found == kFormats.end() ? nullptr : &*found;
}

ModelReadResult Refused(const ModelSource& source, const std::string& problem) {
  return {std::nullopt, source.displayName + ": " + problem};
}

// The document checked, and for a binary file its VRM extensions; the problem otherwise.
std::string ReadGltfSide(const ModelSource& source, bool binary, const ModelLimits& limits,
                         GltfSide& side) {
  std::string_view text(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size());
  std::optional<std::uint64_t> binaryChunkBytes;
  if (binary) {
    const GlbSplit split = SplitGlb(source.bytes);
    if (!split.error.empty()) return split.error;
    text = split.chunks.json;
    if (split.chunks.binary) binaryChunkBytes = split.chunks.binary->size();
  }
  side.document = ParseGltfDocument(text);
  if (!side.document.error.empty()) return side.document.error;
  if (std::string problem = PrecheckGltf(side.document.json, binaryChunkBytes, limits);
      !problem.empty()) {
    return problem;
  }
  if (binary) {
    VrmReadResult vrm = ReadVrmExtensions(source.bytes);
    if (!vrm.error.empty()) return vrm.error;
    side.vrm = std::move(vrm.vrm);
  }
  return "";
}

// Bones whose node could not be found are left out: they would move nothing.
void FinishMeshes(SourceModel& model) {
  for (SourceMesh& mesh : model.meshes) {
    const auto unplaced = std::remove_if(mesh.bones.begin(), mesh.bones.end(),
                                         [](const SourceBone& bone) { return bone.node < 0; });
    if (unplaced != mesh.bones.end()) {
      model.dropped.push_back("mesh \"" + mesh.name +
                              "\": " + std::to_string(mesh.bones.end() - unplaced) +
                              " bones whose node the model lacks");
      mesh.bones.erase(unplaced, mesh.bones.end());
    }
    JoinIdenticalVertices(mesh);
  }
}

bool HasTriangles(const SourceModel& model) {
  return std::any_of(model.meshes.begin(), model.meshes.end(),
                     [](const SourceMesh& mesh) { return !mesh.triangles.empty(); });
}

ModelReadResult ReadModel(const ModelSource& source, const ModelLimits& limits) {
  const bool binaryGltf =
      LooksLikeGlb(source.bytes) || source.extension == "glb" || source.extension == "vrm";
  const Format* format = binaryGltf ? FormatOf("glb") : FormatOf(source.extension);
  if (format == nullptr) {
    return Refused(source, "not a model file (" + std::string(kFormatList) + " files are read)");
  }
  const std::string readerExtension = binaryGltf ? "glb" : source.extension;
  if (!AssimpReadsExtension(readerExtension)) {
    return Refused(source, "not a model file (this build reads no ." + readerExtension + " files)");
  }
  GltfSide gltf;
  const bool isGltf = format->name == "glTF";
  if (isGltf) {
    if (std::string problem = ReadGltfSide(source, binaryGltf, limits, gltf); !problem.empty()) {
      return Refused(source, problem);
    }
  }
  // assimp reads no ".vrm" files: the bytes go to it as the binary glTF file they are.
  const std::string fileName = binaryGltf ? WithExtension(source.fileName, "glb") : source.fileName;
  const AssimpScene imported = ImportWithAssimp(source.bytes, fileName, source.folder, limits);
  if (imported.scene == nullptr) return Refused(source, imported.error);

  ConvertedScene converted = ConvertScene(*imported.scene, source.folder, limits);
  SourceModel& model = converted.model;
  model.format = format->name;
  if (isGltf || format->name == "COLLADA") model.upAxis = UpAxis::Y;  // by definition, or assimp's
  if (isGltf) {
    const GltfLinks links = LinkGltf(gltf.document.json, converted.nodeSources, model);
    LinkSkinBones(gltf.document.json, links, model);
    if (gltf.vrm) ApplyVrm(*gltf.vrm, links, model);
  }
  FinishMeshes(model);
  if (!HasTriangles(model)) return Refused(source, std::string(kNothingDrawable));
  return {std::move(model), ""};
}

// Whatever escapes the steps above (memory running out on a huge but permitted file, above all)
// is a refusal of the file too.
ModelReadResult ReadModelGuarded(const ModelSource& source, const ModelLimits& limits) {
  try {
    return ReadModel(source, limits);
  } catch (const std::bad_alloc&) {
    return Refused(source, "not enough memory to read it");
  } catch (const std::exception& error) {
    return Refused(source, std::string("cannot be read (") + error.what() + ")");
  }
}

}  // namespace

ModelReadResult ReadModelFile(const fs::path& path, const ModelLimits& limits) {
  const std::string displayName = PathText(path);
  const FileBytes file = ReadBoundedFile(path, limits.maxFileBytes);
  if (!file.error.empty()) return {std::nullopt, displayName + ": " + file.error};
  const std::string extension = path.has_extension() ? PathText(path.extension()).substr(1) : "";
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return ReadModelGuarded(
      {file.bytes, Lowercase(extension), folder, PathText(path.filename()), displayName}, limits);
}

ModelReadResult ReadModelBytes(std::span<const std::uint8_t> bytes, std::string_view extension,
                               const fs::path& folder, const ModelLimits& limits) {
  const std::string lower = Lowercase(extension);
  const ModelSource source{bytes, lower, folder, "model." + lower, "model." + lower};
  if (bytes.size() > limits.maxFileBytes) {
    return Refused(source, "larger than " + std::to_string(limits.maxFileBytes) + " bytes");
  }
  return ReadModelGuarded(source, limits);
}
