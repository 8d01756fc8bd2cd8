// The state of one run of the scene reader, shared by the files that handle its lines: the
// file's bytes, the current line and cursor, the section and the nodes that attribute lines
// apply to. Nothing of it outlives the run except what it hands to the model and the viewer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/bake_budget.h"
#include "scene/equipment_section.h"
#include "scene/scene_records.h"
#include "scene/scene_target.h"

enum class SectionState {
  NoSection,
  MeshSection,
  JointSection,
  SkinClusterSection,
  CameraSection,
  TextureDataSection,
  AnimationSetSection,
  LightSection,
  BlendSection,
  EquipmentSection,
};

struct SceneReader {
  explicit SceneReader(SceneTarget& runTarget) : target(runTarget) {}

  SceneTarget& target;
  std::vector<char> data;
  std::size_t position = 0;
  bool scrambled = false;
  bool container = false;
  std::int64_t lineFeeds = 0;

  std::string line;              // text, the byte that ended it; c_str() adds the NUL
  const char* cursor = nullptr;  // where the next token starts
  int wordCount = 0;

  SectionState section = SectionState::NoSection;
  MESH* currentMesh = nullptr;
  JOINT* currentJoint = nullptr;
  CAMERA* currentCamera = nullptr;
  TEXTURE* currentTexture = nullptr;
  LIGHT* currentLight = nullptr;
  EquipmentSectionReader equipment;
  std::int64_t pixelIndex = 0;
  std::vector<std::int32_t> jointMap;
  std::int32_t skinTarget = 0;

  BakeBudget bakeBudget;
  std::int64_t unbakedCurves = 0;

  int FirstFrame() const;
  int LastFrame() const;
  // Bakes the curve over the scene's frame range while the budget lasts. Past it the curve is
  // evaluated from its keys; the first such curve is reported on standard error by its key and
  // node, as in `rotateX: of joint "hip"`, and ReportUnbakedCurves tells how many there were.
  void Bake(ANIM& curve, const char* key, const char* nodeKind, const std::string& nodeName);
  void ReportUnbakedCurves() const;
};

// The attribute lines of the node, skin-cluster, blend and texture-data sections.
void HandleNodeAttribute(SceneReader& reader, const std::string& key);
// The action lines of the animation set.
void HandleActionLine(SceneReader& reader, const std::string& key);

enum class CurveValues { AsWritten, RadiansToDegrees, Complement };
// The rest of the line as a curve: key count, time/value pairs, four tangent numbers per key.
std::unique_ptr<ANIM> ReadCurve(const char*& cursor, CurveValues conversion);
