// The state of one check run, shared by the files that check the different kinds of line: the
// line being checked, a mirror of the reader's section and node state, and what the end of the
// run cross-checks (names defined and names referred to). Lives for one CheckScene call.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scene/action_table.h"
#include "tools/nimbet_scene/check_records.h"

enum class CheckSection {
  None,
  Mesh,
  Blend,
  Joint,
  SkinCluster,
  Camera,
  TextureData,
  AnimationSet,
  Light,
  Equipment,
};

// A name the scene uses where it is used; checked against what the whole file defines.
struct NameUse {
  std::int64_t line = 0;
  std::string name;
};

// The lowest and highest index of one face line, for each of position, texture coordinate and
// normal, as the reader stores them (0-based, -1 for "none").
struct FaceIndexRange {
  std::int64_t line = 0;
  std::array<std::int32_t, 3> lowest{};
  std::array<std::int32_t, 3> highest{};
};

struct MeshCounts {
  std::string name;
  std::int64_t positions = 0;
  std::int64_t normals = 0;
  std::int64_t uvs = 0;
};

// The node attribute lines apply to, as the reader keeps it: a non-space line clears it.
struct OpenNode {
  std::string description;      // "mesh \"body\"", empty while no node is open
  std::int32_t meshIndex = -1;  // the mesh of a mesh node or of a blend's base
  bool takesFaces = false;      // a mesh section's own mesh, whose faces wait for its end
};

struct TextureFill {
  std::int64_t line = 0;
  std::string name;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t capacity = 0;  // 0 when the reader refused the size
  std::int64_t pixels = 0;
  bool overflowReported = false;
};

struct EquipmentState {
  bool open = false;
  std::int64_t openedAt = 0;
  std::int64_t treeFrom = 0;  // the start line of the tree the model holds; 0 for none
  int depth = 0;
  int refusedDepth = 0;
};

struct CheckState {
  explicit CheckState(const SceneCheckInput& checkInput) : input(checkInput) {}

  const SceneCheckInput& input;
  SceneCheckResult result;
  std::vector<std::string_view> tagsOnLine;  // the kinds ReportOncePerLine gave this line

  // The line, as the reader holds it: text and the first terminator byte, NUL-terminated.
  std::int64_t lineNumber = 0;
  std::string line;
  const char* cursor = nullptr;
  int wordCount = 0;

  CheckSection section = CheckSection::None;
  std::int64_t sectionLine = 0;
  OpenNode node;
  std::int64_t nodeEndedAt = 0;
  std::string endedNode;
  std::int64_t lostLinesReportedFor = -1;  // the nodeEndedAt whose lost lines were reported
  std::vector<FaceIndexRange> pendingFaces;

  std::vector<MeshCounts> meshes;
  std::unordered_map<std::string, std::int32_t> firstMesh, lastMesh;
  std::unordered_map<std::string, std::int32_t> firstJoint, lastJoint;
  std::int32_t jointCount = 0;
  std::unordered_map<std::string, std::int64_t> cameras;
  std::unordered_map<std::string, std::int64_t> textureData;

  std::int32_t skinTarget = 0;   // the reader starts at mesh 0 and keeps it across sections
  bool skinTargetNamed = false;  // in the current skin-cluster section
  std::size_t skinJointCount = 0;

  TextureFill texture;
  std::int64_t materialCurveLine = 0;
  std::array<std::int64_t, kActionCount> actionLines{};  // 0 while the id is undefined
  EquipmentState equipment;

  std::vector<NameUse> cameraUses, soundUses, textureUses, equipmentMeshUses;
};

// [SECTION] Findings and tokens (check_tokens.cpp)

void Report(CheckState& state, std::int64_t line, std::string_view tag, std::string message);
void ReportInFile(CheckState& state, const std::string& file, std::int64_t line,
                  std::string_view tag, std::string message);
// For findings about tokens, which a bad line can repeat many times: the first of its kind only.
void ReportOncePerLine(CheckState& state, std::string_view tag, std::string message);
// A name from the file, quoted, its control bytes escaped so that a finding stays one line.
std::string Quoted(std::string_view text);
std::string Number(std::int64_t value);

// The reader's NextToken at the state's cursor, reporting a token longer than the reader keeps
// (which is cut as the reader cuts it) and one that swallows the line end through an unclosed
// quote or parenthesis.
std::string ReadToken(CheckState& state, std::size_t limit, std::string_view what);
// A token the reader takes as a number, reporting one that is not wholly a number.
std::string ReadNumber(CheckState& state);
// The values the reader gives a number token.
double NumberValue(const std::string& token);
std::int32_t IntValue(const std::string& token);

// [SECTION] Lines of the sections

// The values of a line (check_values.cpp) as a pattern describes them, one letter a value: n a
// number; s, m, l a name of up to 63, 127 or 255 bytes; u an address of up to 1023; c a curve
// (the rest of the line; its value is empty).
std::vector<std::string> ReadValues(CheckState& state, std::string_view pattern);
// Settings lines (check_settings.cpp): false when the key names no setting.
bool CheckSettingLine(CheckState& state, const std::string& key);
// The attribute lines of every section (check_attributes.cpp).
void CheckAttributeLine(CheckState& state, const std::string& key);
// Curves (check_curves.cpp): the rest of the line as the reader's ReadCurve reads it.
void CheckCurve(CheckState& state);
// Mesh geometry (check_mesh.cpp).
void CheckFaceLine(CheckState& state);
void CheckPendingFaces(CheckState& state);
// Skin clusters (check_skin_cluster.cpp).
void CheckSkinTarget(CheckState& state, const std::string& name);
void CheckSkinJoints(CheckState& state);
void CheckSkinWeights(CheckState& state);
// Textures (check_texture_rows.cpp).
void StartTextureFill(CheckState& state);
void CheckTextureRow(CheckState& state);
void FinishTextureFill(CheckState& state);
// Actions and messages (check_actions.cpp).
void CheckActionLine(CheckState& state, const std::vector<std::string>& values);
void CheckMessageFile(CheckState& state);
// Equipment (check_equipment.cpp).
void StartEquipmentGroup(CheckState& state);
void EndEquipmentGroup(CheckState& state);
void CheckEquipmentLine(CheckState& state, const std::string& key);
void FinishEquipment(CheckState& state);
