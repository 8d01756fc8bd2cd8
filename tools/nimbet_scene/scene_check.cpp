// The check's pass over the scene lines, mirroring the reader's: the stored form undone, the
// node state kept as the reader keeps it, section lines dispatched; then the names the file uses
// checked against what it defines, and the message file.
//
// [SECTION] Sections     the section lines and the nodes they open
// [SECTION] Lines        the pass over the lines
// [SECTION] Names        the cross-checks after the last line
// [SECTION] Run          CheckScene, CheckSceneFile
#include "tools/nimbet_scene/scene_check.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "scene/scene_lexer.h"
#include "sound/sound_names.h"
#include "tools/nimbet_scene/check_state.h"
#include "tools/nimbet_scene/scene_lines.h"
#include "tools/nimbet_scene/tool_files.h"

namespace {

// substr clamps when text is shorter than prefix, so the comparison fails instead of throwing; an
// empty prefix matches every text.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// [SECTION] Sections

// What the reader does at a line that does not begin with a space: the open node is closed.
void EndNode(CheckState& state) {
  // An empty description means no node is open, so a run of unindented lines closes a node only
  // once and nodeEndedAt is left as it was.
  if (state.node.description.empty()) return;
  // Only nodes opened with takesFaces set, which StartMesh alone does, have pending faces checked.
  if (state.node.takesFaces) CheckPendingFaces(state);
  state.nodeEndedAt = state.lineNumber;
  // The description moves into endedNode, and the reset leaves node.description empty again, which
  // marks that no node is open.
  state.endedNode = std::move(state.node.description);
  state.node = {};
}

// The reader finds a node's parent as the last node of that name, the node itself included.
void CheckParent(CheckState& state, const char* kind, const std::string& name,
                 const std::string& parent, std::int32_t index,
                 const std::unordered_map<std::string, std::int32_t>& lastOfName) {
  // Callers record the node's own index under its name before calling, so a parent of the same
  // name always finds the node itself: an earlier mesh "a" at 2 followed by mesh "a" at 5 with
  // parent "a" sees lastMesh["a"] == 5 and reports self-parent.
  const auto found = lastOfName.find(parent);
  if (found != lastOfName.end() && found->second == index) {
    Report(state, state.lineNumber, "self-parent",
           std::string(kind) + " " + Quoted(name) + " names itself as its parent");
  } else if (found == lastOfName.end() && !parent.empty()) {
    Report(state, state.lineNumber, "missing-parent",
           "parent " + Quoted(parent) + " of " + kind + " " + Quoted(name) + " is no earlier " +
               kind + ": the " + kind + " gets no parent");
  }
}

void StartMesh(CheckState& state) {
  const std::string name = ReadToken(state, kNodeNameLimit, "a mesh name");
  const std::string parent = ReadToken(state, kNodeNameLimit, "a parent name");
  // The count before push_back, so index is the new mesh's position in meshes.
  const auto index = static_cast<std::int32_t>(state.meshes.size());
  state.meshes.push_back({name});
  // emplace leaves an existing entry untouched, so firstMesh keeps the first index of a name while
  // lastMesh is overwritten with the latest.
  state.firstMesh.emplace(name, index);
  state.lastMesh[name] = index;
  // A mesh parented to "World" is not checked; joints skip the check only for an empty parent.
  if (parent != "World") CheckParent(state, "mesh", name, parent, index, state.lastMesh);
  // The mesh node carries its index and opens with takesFaces set, so EndNode checks its pending
  // faces.
  state.node = {"mesh " + Quoted(name), index, true};
}

void StartJoint(CheckState& state) {
  const std::string name = ReadToken(state, kNodeNameLimit, "a joint name");
  const std::string parent = ReadToken(state, kNodeNameLimit, "a parent name");
  // Post-increment: the first joint gets index 0.
  const std::int32_t index = state.jointCount++;
  state.firstJoint.emplace(name, index);
  state.lastJoint[name] = index;
  if (!parent.empty()) CheckParent(state, "joint", name, parent, index, state.lastJoint);
  state.node = {"joint " + Quoted(name)};
}

// A skin cluster line opens no node; it only clears skinTargetNamed for the lines that follow.
void StartSkinCluster(CheckState& state) { state.skinTargetNamed = false; }

void StartCamera(CheckState& state) {
  const std::string name = ReadToken(state, kCameraNameLimit, "a camera name");
  // Records the name with its line for the camera-use check in CheckNameUses.
  state.cameras.emplace(name, state.lineNumber);
  state.node = {"camera " + Quoted(name)};
}

void StartLight(CheckState& state) {
  // The type token comes before the name on a light line.
  const std::string kind = ReadToken(state, kNameLimit, "a light type");
  const std::string name = ReadToken(state, kNameLimit, "a light name");
  if (kind != "ambient" && kind != "point" && kind != "directional") {
    Report(state, state.lineNumber, "light-kind",
           "light type " + Quoted(kind) +
               " is not ambient, point or directional: the light gives no light");
  }
  state.node = {"light " + Quoted(name)};
}

struct SectionLine {
  const char* prefix;  // of the line, not of its first token: "meshes" starts a mesh too
  CheckSection section;
  void (*start)(CheckState&);
};

// In the reader's order, which decides between prefixes of each other.
const SectionLine kSectionLines[] = {
    {"mesh", CheckSection::Mesh, StartMesh},
    {"blend", CheckSection::Blend, nullptr},
    {"joint", CheckSection::Joint, StartJoint},
    {"skinclus", CheckSection::SkinCluster, StartSkinCluster},
    {"camera", CheckSection::Camera, StartCamera},
    {"texture-end", CheckSection::None, nullptr},
    {"texture-data", CheckSection::TextureData, StartTextureFill},
    {"animation-set", CheckSection::AnimationSet, nullptr},
    {"light", CheckSection::Light, StartLight},
    {"equipment-group-start", CheckSection::Equipment, StartEquipmentGroup},
    {"equipment-group-end", CheckSection::None, EndEquipmentGroup},
};

// The first entry whose prefix matches wins, so the table order decides the section.
bool CheckSectionLine(CheckState& state) {
  for (const SectionLine& sectionLine : kSectionLines) {
    if (!StartsWith(state.line, sectionLine.prefix)) continue;
    // A pending texture fill is finished before the new section takes over, including when that
    // section is another texture-data.
    if (state.section == CheckSection::TextureData) FinishTextureFill(state);
    // Only a joint line met inside a skin cluster is reported; the section still switches to
    // Joint.
    if (state.section == CheckSection::SkinCluster && sectionLine.section == CheckSection::Joint) {
      Report(state, state.lineNumber, "skin-joint",
             "this joint line does not begin with a space: it starts a joint section instead of "
             "listing the skin cluster's joints");
    }
    // CheckLine does not close the node while in texture data, so a section line there closes it
    // here.
    EndNode(state);
    state.section = sectionLine.section;
    state.sectionLine = state.lineNumber;
    // Entries without a start function open no node and read no further tokens from the line.
    if (sectionLine.start != nullptr) sectionLine.start(state);
    return true;
  }
  return false;
}

// [SECTION] Lines

void CheckLine(CheckState& state) {
  // Words are counted on the whole line before NextToken moves the cursor past the key.
  state.wordCount = CountWords(state.line.c_str());
  state.cursor = state.line.c_str();
  // The key is consumed here, so the start functions and attribute checks read the tokens after
  // it.
  const std::string key = NextToken(state.cursor, kKeyTokenLimit);
  // Inside texture data an unindented line is data, not the end of a node.
  if (state.section != CheckSection::TextureData && state.line[0] != ' ') EndNode(state);
  // Setting lines are tried first, then section lines, and only what neither takes is an attribute
  // line.
  if (CheckSettingLine(state, key)) return;
  if (CheckSectionLine(state)) return;
  CheckAttributeLine(state, key);
}

void CheckLines(CheckState& state) {
  constexpr std::string_view kFileMarker = "FILE: ";
  const SceneFileForm form = state.input.form;
  const std::string_view data = state.input.sceneBytes;
  std::size_t position = 0;
  LineSpan span;
  while (NextLineSpan(data, position, span)) {
    ++state.lineNumber;
    state.tagsOnLine.clear();
    const std::string_view text = span.Text(data);
    // In the container form a "FILE: " line ends the scene text; it is tested here on the raw
    // bytes and again after unscrambling.
    if (form.container && StartsWith(text, kFileMarker)) return;
    // The unterminated last line is reported and the pass stops there.
    if (span.terminatorLength == 0) {
      Report(state, state.lineNumber, "unterminated",
             "the last line has no line end: the reader ignores it");
      return;
    }
    // Empty lines are skipped but still counted, so findings keep editor line numbers.
    if (text.empty()) continue;
    state.line.assign(text);
    if (form.scrambled) UnscrambleLine(state.line.data(), state.line.size());
    // Appends the first terminator byte, CR or LF, after unscrambling, which touches only the text
    // bytes.
    state.line.push_back(data[span.start + span.textLength]);
    if (form.container && StartsWith(state.line, kFileMarker)) return;
    // Tested after unscrambling, on the bytes the later checks see.
    if (state.line.find('\0') != std::string::npos) {
      Report(state, state.lineNumber, "nul-byte",
             "the line holds a NUL byte: the reader reads it only up to there");
    }
    CheckLine(state);
  }
}

// [SECTION] Names

class FilesBesideScene {
 public:
  // Holds input by reference, so the object must not outlive the input it was built from.
  explicit FilesBesideScene(const SceneCheckInput& input) : input_(input) {}

  // The same name is often used many times; each is looked for once.
  bool Exists(const std::string& name) {
    const auto known = known_.find(name);
    if (known != known_.end()) return known->second;
    // Without an existsBesideScene callback every name counts as not found, and that answer is
    // cached too.
    const bool exists = input_.existsBesideScene && input_.existsBesideScene(name);
    known_.emplace(name, exists);
    return exists;
  }

 private:
  const SceneCheckInput& input_;
  std::unordered_map<std::string, bool> known_;
};

void CheckNameUses(CheckState& state) {
  FilesBesideScene files(state.input);
  for (const NameUse& use : state.cameraUses) {
    // The reader adds a camera "persp" to every scene that has none.
    if (use.name == "persp" || state.cameras.contains(use.name)) continue;
    Report(state, use.line, "missing-camera",
           "camera " + Quoted(use.name) + " is not in the scene");
  }
  for (const NameUse& use : state.soundUses) {
    // The name itself is tried first; only if it is missing is the .mp3 fallback looked for.
    if (files.Exists(use.name)) continue;
    // The program plays an MP3 of the same name when the WAV is missing.
    const std::optional<std::string> mp3 = Mp3FallbackName(use.name);
    if (mp3 && files.Exists(*mp3)) continue;
    Report(state, use.line, "missing-sound",
           "sound file " + Quoted(use.name) + (mp3 ? " (nor its .mp3)" : "") +
               " is not beside the scene");
  }
  for (const NameUse& use : state.textureUses) {
    // A texture counts as present if a texture-data section defines it or a file of that name lies
    // beside the scene.
    if (state.textureData.contains(use.name) || files.Exists(use.name)) continue;
    Report(state, use.line, "missing-texture",
           "texture " + Quoted(use.name) +
               " has no texture-data section and is not a file beside the scene");
  }
  for (const NameUse& use : state.equipmentMeshUses) {
    // firstMesh holds every mesh name used, so any mesh of the name satisfies the item.
    if (state.firstMesh.contains(use.name)) continue;
    Report(state, use.line, "equipment-mesh",
           "the item names mesh " + Quoted(use.name) + ", which the scene does not have");
  }
}

}  // namespace

// [SECTION] Run

SceneCheckResult CheckScene(const SceneCheckInput& input) {
  CheckState state(input);
  CheckLines(state);
  // The end of the data closes the open node as an unindented line would, and a texture fill still
  // open is finished.
  EndNode(state);
  if (state.section == CheckSection::TextureData) FinishTextureFill(state);
  FinishEquipment(state);
  CheckNameUses(state);
  CheckMessageFile(state);
  // Scene findings come before those of other files, then by line; stable_sort keeps report order
  // for equal lines, so scene:3, messages:1, scene:1 become scene:1, scene:3, messages:1.
  std::stable_sort(state.result.findings.begin(), state.result.findings.end(),
                   [&](const Finding& a, const Finding& b) {
                     const bool aInScene = a.file == input.sceneName;
                     const bool bInScene = b.file == input.sceneName;
                     if (aInScene != bInScene) return aInScene;
                     return a.line < b.line;
                   });
  return std::move(state.result);
}

bool CheckSceneFile(const std::string& path, SceneCheckResult& result, std::string& reason) {
  std::string scene;
  if (!ReadWholeFile(path, kMaxSceneFileBytes, scene, reason)) return false;
  SceneCheckInput input;
  input.sceneName = path;
  input.sceneBytes = scene;
  input.form = FormFromPath(path);
  // The message file's name is the scene path plus ".txt", so "a.scn" gives "a.scn.txt".
  input.messageName = path + ".txt";
  std::string messages;
  std::string messageReason;
  // A message file that cannot be read is not an error; messageBytes is then left as
  // default-constructed.
  if (ReadWholeFile(input.messageName, kMaxSceneFileBytes, messages, messageReason)) {
    input.messageBytes = messages;
  }
  // The lambda captures path by reference, which holds because CheckScene runs before this
  // function returns.
  input.existsBesideScene = [&path](const std::string& name) {
    return FileCanBeOpened(PathBesideScene(path, name));
  };
  result = CheckScene(input);
  return true;
}

std::string FormatFinding(const Finding& finding) {
  return finding.file + ":" + std::to_string(finding.line) + ": " + finding.message + " [" +
         finding.tag + "]";
}
