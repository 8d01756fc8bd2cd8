// The attribute lines of each section: which keys the reader knows there, what values they take,
// and whether they reach a node.
#include <span>

#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

namespace {

using Values = std::vector<std::string>;

// [SECTION] What some attribute lines do besides reading their values

MeshCounts* CurrentMesh(CheckState& state) {
  // A negative meshIndex gives nullptr.
  return state.node.meshIndex < 0 ? nullptr
                                  : &state.meshes[static_cast<std::size_t>(state.node.meshIndex)];
}

// Each v, vn and vt line adds one to the matching count of the mesh the section has open.
void CountPosition(CheckState& state, const Values&) { ++CurrentMesh(state)->positions; }
void CountNormal(CheckState& state, const Values&) { ++CurrentMesh(state)->normals; }
void CountUv(CheckState& state, const Values&) { ++CurrentMesh(state)->uvs; }
void CheckFace(CheckState& state, const Values&) { CheckFaceLine(state); }

void NoteMaterialCurve(CheckState& state, const Values&) {
  // Only the first material curve line is kept; later ones leave it as it is.
  if (state.materialCurveLine == 0) state.materialCurveLine = state.lineNumber;
}

void NoteTexture(CheckState& state, const Values& values) {
  // The texture name is recorded with its line and not checked here.
  state.textureUses.push_back({state.lineNumber, values[0]});
}

void CheckSkinTargetLine(CheckState& state, const Values& values) {
  CheckSkinTarget(state, values[0]);
}
void CheckSkinJointLine(CheckState& state, const Values&) { CheckSkinJoints(state); }
void CheckSkinWeightLine(CheckState& state, const Values&) { CheckSkinWeights(state); }

// A base line chooses the node for the blend lines after it, by name among meshes seen earlier in
// firstMesh.
void OpenBlendBase(CheckState& state, const Values& values) {
  const auto found = state.firstMesh.find(values[0]);
  if (found == state.firstMesh.end()) {
    Report(
        state, state.lineNumber, "blend-mesh",
        "base " + Quoted(values[0]) + " names no earlier mesh: the lines after it apply to none");
    return;
  }
  // From here blend lines apply to that earlier mesh, found through firstMesh.
  state.node = {"blend base mesh " + Quoted(values[0]), found->second, false};
}

void CheckBlendTarget(CheckState& state, const Values& values) {
  // The value string "ns" puts the target's name second, so it is values[1].
  if (state.firstMesh.contains(values[1])) return;
  Report(state, state.lineNumber, "blend-mesh",
         "target " + Quoted(values[1]) + " names no earlier mesh: it is dropped");
}

void CheckAction(CheckState& state, const Values& values) { CheckActionLine(state, values); }

// [SECTION] The keys of each section

struct AttributeForm {
  const char* key;
  // One letter per value, in order: "lnnnmslu" reads the eight values CheckActionLine takes as
  // values[0] to values[7].
  const char* values;  // as ReadValues takes them
  void (*check)(CheckState&, const Values&) = nullptr;
  // Exempts the line from the needsNode test in CheckAttributeLine, so a blend base is read while
  // no node is open.
  bool opensNode = false;  // applies with no node open: it chooses the node
};

const AttributeForm kMeshLines[] = {
    {"v", "nnn", CountPosition},
    {"vn", "nnn", CountNormal},
    {"vt", "nn", CountUv},
    {"vc", "nnnnn"},
    {"f", "", CheckFace},
    // Material curves are baked as they are read, over the frame range known at that line.
    {"transparencyR:", "c", NoteMaterialCurve},
    {"alphaGain:", "c", NoteMaterialCurve},
    {"alphaOffset:", "c", NoteMaterialCurve},
    {"colorR:", "c", NoteMaterialCurve},
    {"colorG:", "c", NoteMaterialCurve},
    {"colorB:", "c", NoteMaterialCurve},
    {"diffuse:", "c", NoteMaterialCurve},
    {"visibility:", "c"},
    {"picking:", "l"},
    {"edgeLevel:", "n"},
    {"doubleSided:", "n"},
    {"incandescence", "nnn"},
    {"ambientColor", "nnn"},
    {"cosinePower", "n"},
    {"specularColor", "nnn"},
    {"color", "nnn"},
    {"texture", "l", NoteTexture},
    {"tex-filter", "n"},
};

const AttributeForm kJointLines[] = {
    {"translation", "nnn"},
    {"jointOrientation", "nnn"},
    {"limit-rotate-min-x:", "n"},
    {"limit-rotate-max-x:", "n"},
    {"limit-rotate-min-y:", "n"},
    {"limit-rotate-max-y:", "n"},
    {"limit-rotate-min-z:", "n"},
    {"limit-rotate-max-z:", "n"},
    {"scaleX:", "c"},
    {"scaleY:", "c"},
    {"scaleZ:", "c"},
};

// Keys match exactly, colon included, so a camera takes "color:" while a light takes "color".
const AttributeForm kCameraLines[] = {{"color:", "nnn"}, {"vfov", "n"}};
const AttributeForm kLightLines[] = {{"color", "nnn"}, {"intensity", "n"}};

const AttributeForm kSkinClusterLines[] = {
    {"target", "s", CheckSkinTargetLine},
    {"joint", "", CheckSkinJointLine},
    {"weight", "", CheckSkinWeightLine},
};

const AttributeForm kBlendLines[] = {
    {"base", "s", OpenBlendBase, true},
    {"envelope:", "c"},
    {"target", "ns", CheckBlendTarget},
    {"weight:", "c"},
};

const AttributeForm kAnimationSetLines[] = {{"anim", "lnnnmslu", CheckAction}};

// Every node kind reads its translation and rotation curves.
const AttributeForm kChannelLines[] = {
    {"translateX:", "c"}, {"translateY:", "c"}, {"translateZ:", "c"},
    {"rotateX:", "c"},    {"rotateY:", "c"},    {"rotateZ:", "c"},
};

struct SectionForm {
  CheckSection section;
  const char* lineKind;  // in findings: "... is not a <lineKind>"
  std::span<const AttributeForm> forms;
  // When true, FindForm falls back to kChannelLines for keys the section lacks.
  bool channels;   // the node curves apply too
  bool needsNode;  // lines apply only to the node the section's lines keep open
};

// A section with neither an entry here nor a case in CheckAttributeLine's switch gets no check of
// its lines.
const SectionForm kSections[] = {
    {CheckSection::Mesh, "mesh attribute", kMeshLines, true, true},
    {CheckSection::Joint, "joint attribute", kJointLines, true, true},
    {CheckSection::Camera, "camera attribute", kCameraLines, true, true},
    {CheckSection::Light, "light attribute", kLightLines, true, true},
    {CheckSection::SkinCluster, "skin-cluster line", kSkinClusterLines, false, false},
    {CheckSection::Blend, "blend line", kBlendLines, false, true},
    {CheckSection::AnimationSet, "animation-set line", kAnimationSetLines, false, false},
};

// The section's own keys are searched first, so one of them would shadow a channel key of the same
// name; a key without its colon, such as "translateX", matches nothing.
const AttributeForm* FindForm(const SectionForm& section, const std::string& key) {
  for (const AttributeForm& form : section.forms) {
    if (key == form.key) return &form;
  }
  if (!section.channels) return nullptr;
  for (const AttributeForm& form : kChannelLines) {
    if (key == form.key) return &form;
  }
  return nullptr;
}

// [SECTION] Lines that reach no node

// An attribute line the reader passes over because no node is open: reported for the line that
// lost the node, or, for a run of space-led lines after an interruption, once for the run.
void ReportLostLine(CheckState& state, const SectionForm& section) {
  const char first = state.line[0];
  if (first != ' ') {
    // The node ended on this very line, so the lines that follow lose it as well.
    const bool endedANode = state.nodeEndedAt == state.lineNumber;
    Report(state, state.lineNumber, "no-node",
           std::string(section.lineKind) + " begins with " +
               (first == '\t' ? "a tab" : "no space") +
               ": the reader needs a space there and applies the line to no node" +
               (endedANode ? "; the line also ends " + state.endedNode +
                                 ", so the attribute lines after it are lost too"
                           : std::string()));
    // Marks this node's end as reported, so the space-led run after it gets no second finding.
    if (endedANode) state.lostLinesReportedFor = state.nodeEndedAt;
    return;
  }
  // Once a node end has been reported, the rest of its run is passed over in silence.
  if (state.lostLinesReportedFor == state.nodeEndedAt) return;
  state.lostLinesReportedFor = state.nodeEndedAt;
  // No node ended since the section began, so none was ever open in it.
  if (state.nodeEndedAt <= state.sectionLine) {
    Report(state, state.lineNumber, "no-node",
           std::string(section.lineKind) + " applies to no node: the section has none open here");
    return;
  }
  Report(state, state.lineNumber, "no-node",
         std::string(section.lineKind) + " applies to no node: line " + Number(state.nodeEndedAt) +
             " ended " + state.endedNode +
             " (the lines after it up to the next section are lost too)");
}

void ReportUnknownKey(CheckState& state, const std::string& key, const char* lineKind) {
  // A line not led by a space could have been a setting or section keyword, so the message names
  // those too.
  const bool spaceLed = state.line[0] == ' ';
  Report(state, state.lineNumber, "unknown-key",
         Quoted(key) + " is not a " +
             (spaceLed ? std::string(lineKind)
                       : "setting, section keyword or " + std::string(lineKind)));
}

}  // namespace

void CheckAttributeLine(CheckState& state, const std::string& key) {
  switch (state.section) {
    case CheckSection::TextureData:
      return CheckTextureRow(state);
    case CheckSection::Equipment:
      return CheckEquipmentLine(state, key);
    case CheckSection::None:
      // An empty key gives no finding in any section.
      if (key.empty()) return;
      if (state.line[0] == ' ') {
        Report(state, state.lineNumber, "no-section",
               "attribute line " + Quoted(key) + " stands in no section: the reader ignores it");
      } else {
        Report(state, state.lineNumber, "unknown-key",
               Quoted(key) + " is not a setting or section keyword");
      }
      return;
    default:
      break;
  }
  for (const SectionForm& section : kSections) {
    if (section.section != state.section) continue;
    if (key.empty()) return;
    const AttributeForm* form = FindForm(section, key);
    if (form == nullptr) return ReportUnknownKey(state, key, section.lineKind);
    // Only sections that need a node test this, and a line that opens the node is let through.
    if (section.needsNode && !form->opensNode && state.node.description.empty()) {
      return ReportLostLine(state, section);
    }
    // The values are read before the check function runs, so it gets them already split.
    const Values values = ReadValues(state, form->values);
    if (form->check != nullptr) form->check(state, values);
    return;
  }
}
