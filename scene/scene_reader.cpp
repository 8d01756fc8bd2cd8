// The scene file reader.
//
// [SECTION] Lines        bytes to lines, with the stored form undone
// [SECTION] Settings     the setting keys
// [SECTION] Sections     the section lines that create nodes
// [SECTION] Post         the work after the last line
// [SECTION] Run          LoadScene
#include "scene/scene_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "maths/angles.h"
#include "maths/curve.h"
#include "scene/character_model.h"
#include "scene/equipment.h"
#include "scene/line_scrambling.h"
#include "scene/scene_lexer.h"
#include "scene/scene_reader_state.h"
#include "viewer/scene_options.h"
#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"

// The frame range comes from the "time:" line through ApplySetting; a file without one keeps
// whatever options.firstFrame and options.lastFrame already held. Bake reads both, and every call
// to it runs after all lines are read.
int SceneReader::FirstFrame() const { return target.options.firstFrame; }
int SceneReader::LastFrame() const { return target.options.lastFrame; }

// Each curve asks the shared bakeBudget for a table up to LastFrame(); when the budget grants it,
// the curve is baked over the "time:" range. Otherwise the curve is left as keys and counted in
// unbakedCurves.
void SceneReader::Bake(ANIM& curve, const char* key, const char* nodeKind,
                       const std::string& nodeName) {
  if (bakeBudget.Take(LastFrame())) {
    BakeCurve(curve, FirstFrame(), LastFrame());
    return;
  }
  // The post-increment lets only the first refused curve print the detailed message below. With
  // three refused curves, one detailed line appears here and ReportUnbakedCurves later prints "3
  // curves in all".
  if (unbakedCurves++ > 0) return;
  std::fprintf(stderr,
               "Scene: %s of %s \"%s\" is not baked: a table for frames 0 to %d does not fit in "
               "what is left of the %lld samples (%lld MiB) that a scene's baked curves may hold; "
               "it and every other curve past that limit are evaluated from their keys\n",
               key, nodeKind, nodeName.c_str(), LastFrame(),
               static_cast<long long>(kBakeBudgetSamples),
               static_cast<long long>(kBakeBudgetBytes >> 20));
}

// Called once, after every bake. A single refused curve is already named by Bake's message, so the
// total is printed only from two up.
void SceneReader::ReportUnbakedCurves() const {
  if (unbakedCurves > 1) {
    std::fprintf(stderr, "Scene: %lld curves in all are not baked\n",
                 static_cast<long long>(unbakedCurves));
  }
}

namespace {

// Files larger than this are refused as unreadable: the whole file is held in memory.
constexpr std::uintmax_t kMaxSceneBytes = std::uintmax_t{1} << 30;
// Window sizes a scene may ask for; others keep the default.
constexpr std::int32_t kMaxWindowSide = 16384;

// substr clamps to the text's length, so a text shorter than the prefix compares unequal rather
// than throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// [SECTION] Lines

// Returns the code of the byte that ended the line (13 or 10), or -1 at the end of the data,
// which includes a last line with no terminator: that line is never processed.
int NextLine(SceneReader& reader) {
  // The line is cleared first, so an empty line or the end of the data leaves it empty. It is then
  // filled with the bytes from position up to the next CR or LF.
  reader.line.clear();
  const std::vector<char>& data = reader.data;
  std::size_t end = reader.position;
  while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;

  // An empty line returns only the code of the terminator it starts at and moves one byte on. A CR
  // LF pair met here therefore comes back as two empty lines, 13 and then 10, and ProcessLine
  // skips both.
  if (end == reader.position) {
    if (end >= data.size()) return -1;
    return data[reader.position++];
  }
  reader.line.assign(data.begin() + static_cast<std::ptrdiff_t>(reader.position),
                     data.begin() + static_cast<std::ptrdiff_t>(end));
  const std::size_t textLength = reader.line.size();
  reader.position = end;
  if (end >= data.size()) return -1;

  const char terminator = data[reader.position++];
  int code = terminator;
  // A CR LF pair is consumed as one terminator and reported as 10, but only the CR is kept in the
  // line: "abc\r\n" gives the line "abc\r" and the code 10.
  if (terminator == '\r' && reader.position < data.size() && data[reader.position] == '\n') {
    ++reader.position;
    code = '\n';
  }
  // The terminator stays in the line, so CountWords counts it as one more word. textLength
  // excludes it, so UnscrambleLine works on the text alone.
  reader.line.push_back(terminator);

  // The test runs on the bytes as stored, before any unscrambling, so a container's "FILE: " line
  // matches only when stored plain. It switches unscrambling off for that line and every later
  // one, and ProcessLine then stops reading at it.
  if (reader.container && StartsWith(reader.line, "FILE: ")) reader.scrambled = false;
  if (reader.scrambled) UnscrambleLine(reader.line.data(), textLength);
  return code;
}

// [SECTION] Settings

bool ApplySetting(SceneReader& reader, const std::string& key) {
  // Every setting key ends in a colon; most lines of a file are vertices and pixels.
  if (key.empty() || key.back() != ':') return false;
  // The key token is already consumed. Each NextInt or NextToken below moves reader.cursor on
  // through the reference.
  SceneTarget& target = reader.target;
  const char*& cursor = reader.cursor;
  if (key == "time:") {
    const std::int32_t first = NextInt(cursor);
    const std::int32_t last = NextInt(cursor);
    // The range is written both to the viewer options and to the behaviour's range.
    target.options.firstFrame = target.behaviour.rangeFirst = first;
    target.options.lastFrame = target.behaviour.rangeLast = last;
  } else if (key == "windowsize:") {
    const std::int32_t width = NextInt(cursor);
    const std::int32_t height = NextInt(cursor);
    // If either side falls outside 1 to 16384, both sides are left unchanged: "windowsize: 240 0"
    // keeps the previous pair.
    if (width > 0 && height > 0 && width <= kMaxWindowSide && height <= kMaxWindowSide) {
      target.screen.windowWidth = width;
      target.screen.windowHeight = height;
    }
  } else if (key == "startupmode:") {
    // Playing needs a positive value, while top-most takes any non-zero one. "startupmode: -1 -1"
    // therefore stops playback but sets top-most.
    target.options.playing = NextInt(cursor) > 0;
    target.settings.top_most = NextInt(cursor) != 0;
  } else if (key == "region:") {
    // The region token is consumed and dropped. Returning true still keeps the line from being
    // read as a section or attribute.
    NextToken(cursor, kNameLimit);
  } else if (key == "randomAction:") {
    target.behaviour.randomMax = NextInt(cursor);
    target.behaviour.randomTime = NextInt(cursor);
    target.behaviour.randomJitter = NextInt(cursor);
  } else if (key == "randomMessage:") {
    target.behaviour.talkIntervalLow = NextInt(cursor);
    target.behaviour.talkIntervalHigh = NextInt(cursor);
  } else if (key == "rss:") {
    // The feed URL is cut at 1023 bytes.
    target.feedUrl = NextToken(cursor, kUrlLimit);
  } else if (key == "fullscreen:") {
    // Any non-zero number turns fullscreen on, 0.5 included.
    target.options.fullscreen = NextNumber(cursor) != 0.0;
  } else if (key == "playsound:") {
    // Names are appended in file order, so each sound's slot is the count of entries appended
    // before it.
    target.soundList.push_back(NextToken(cursor, kNameLimit));
  } else {
    return false;
  }
  return true;
}

// [SECTION] Sections

// The last node of the list with that name, the newest included; -1 when there is none.
template <typename Record>
std::int32_t LastIndexOf(const std::vector<std::unique_ptr<Record>>& list, const std::string& name) {
  // The i-- > 0 form counts down without wrapping the unsigned index below zero. A duplicated name
  // therefore resolves to its latest node.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i]->name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void StartMesh(SceneReader& reader) {
  CharacterModel& model = reader.target.model;
  auto mesh = std::make_unique<MESH>();
  mesh->name = NextToken(reader.cursor, kNodeNameLimit);
  const std::string parent = NextToken(reader.cursor, kNodeNameLimit);
  // The flag stays set for the lines that follow this mesh and is recomputed at the next mesh
  // line, so only a mesh named exactly "BBX" turns it on.
  model.readingBoundingBox = mesh->name == "BBX";
  if (model.readingBoundingBox) {
    mesh->visible = false;
    mesh->isBoundingBox = true;
  }
  // The model takes ownership on AddMesh, so the raw pointer is taken before the move.
  reader.currentMesh = mesh.get();
  model.AddMesh(std::move(mesh));
  // The parent is looked up after the mesh is added, so a mesh naming itself as parent gets its
  // own index. An unknown name gives -1, the same as "World".
  reader.currentMesh->parent = parent == "World" ? -1 : LastIndexOf(model.meshes, parent);
}

void StartJoint(SceneReader& reader) {
  CharacterModel& model = reader.target.model;
  auto joint = std::make_unique<JOINT>();
  joint->name = NextToken(reader.cursor, kNodeNameLimit);
  const std::string parent = NextToken(reader.cursor, kNodeNameLimit);
  reader.currentJoint = joint.get();
  model.AddJoint(std::move(joint));
  // An empty parent token leaves the joint's default parent. Unlike meshes, joints have no "World"
  // name.
  if (!parent.empty()) reader.currentJoint->parent = LastIndexOf(model.joints, parent);
}

void StartTexture(SceneReader& reader) {
  // A pixel store beyond 8192 × 8192 is no character texture; such a size gets an empty one.
  constexpr std::int64_t kMaxSide = 8192;
  auto texture = std::make_unique<TEXTURE>();
  const std::int32_t width = NextInt(reader.cursor);
  const std::int32_t height = NextInt(reader.cursor);
  texture->name = NextToken(reader.cursor, kNameLimit);
  // A size outside 1 to 8192 leaves width, height and pixels at their defaults. An 8192 × 8192
  // texture holds 67108864 pixels.
  if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  }
  reader.currentTexture = texture.get();
  // pixelIndex is reset so the texture's data lines fill the store from pixel 0.
  reader.pixelIndex = 0;
  reader.target.model.AddTexture(std::move(texture));
}

void StartLight(SceneReader& reader) {
  auto light = std::make_unique<LIGHT>();
  const std::string type = NextToken(reader.cursor, kNameLimit);
  // An unknown type still adds the light, with the kind NoLight.
  light->kind = type == "ambient"       ? AmbientLight
                : type == "point"       ? PointLight
                : type == "directional" ? DirectionalLight
                                        : NoLight;
  light->name = NextToken(reader.cursor, kNameLimit);
  reader.currentLight = light.get();
  reader.target.model.AddLight(std::move(light));
}

bool HandleSectionLine(SceneReader& reader) {
  const std::string_view line = reader.line;
  // Section keywords are matched at the very start of the line, so attribute lines, which begin
  // with a space, never are section lines.
  if (line[0] == ' ') return false;
  SceneTarget& target = reader.target;
  if (StartsWith(line, "mesh")) {
    reader.section = SectionState::MeshSection;
    StartMesh(reader);
  } else if (StartsWith(line, "blend")) {
    reader.section = SectionState::BlendSection;
  } else if (StartsWith(line, "joint")) {
    reader.section = SectionState::JointSection;
    StartJoint(reader);
  } else if (StartsWith(line, "skinclus")) {
    reader.section = SectionState::SkinClusterSection;
  } else if (StartsWith(line, "camera")) {
    reader.section = SectionState::CameraSection;
    auto camera = std::make_unique<CAMERA>();
    camera->name = NextToken(reader.cursor, kCameraNameLimit);
    reader.currentCamera = camera.get();
    target.model.AddCamera(std::move(camera));
  } else if (StartsWith(line, "texture-end")) {
    reader.section = SectionState::NoSection;
  } else if (StartsWith(line, "texture-data")) {
    reader.section = SectionState::TextureDataSection;
    StartTexture(reader);
  } else if (StartsWith(line, "animation-set")) {
    reader.section = SectionState::AnimationSetSection;
  } else if (StartsWith(line, "light")) {
    reader.section = SectionState::LightSection;
    StartLight(reader);
  } else if (StartsWith(line, "equipment-group-start")) {
    reader.section = SectionState::EquipmentSection;
    reader.equipment.Start(NextToken(reader.cursor, kNameLimit));
  } else if (StartsWith(line, "equipment-group-end")) {
    reader.section = SectionState::NoSection;
    target.model.SetEquipmentRoot(reader.equipment.Finish());
  } else {
    return false;
  }
  return true;
}

// AnimationSetSection and EquipmentSection get their own readers; every other node section (mesh,
// blend, joint, skin cluster, camera, texture data, light) goes to HandleNodeAttribute. Lines
// outside any section are dropped.
void HandleAttribute(SceneReader& reader, const std::string& key) {
  switch (reader.section) {
    case SectionState::NoSection:
      break;
    case SectionState::AnimationSetSection:
      HandleActionLine(reader, key);
      break;
    case SectionState::EquipmentSection:
      reader.equipment.ReadLine(reader.line.c_str());
      break;
    default:
      HandleNodeAttribute(reader, key);
      break;
  }
}

// Returns false when the line ends the scene data (a container's "FILE: " line).
bool ProcessLine(SceneReader& reader, std::int64_t& countedLines) {
  if (reader.line.empty()) return true;
  // The word count includes the kept terminator byte.
  reader.wordCount = CountWords(reader.line.c_str());
  reader.cursor = reader.line.c_str();
  const std::string key = NextToken(reader.cursor, kKeyTokenLimit);
  // The key is read before this check, but a "FILE: " line is neither counted nor processed.
  if (reader.container && StartsWith(reader.line, "FILE: ")) return false;

  ++countedLines;
  if (countedLines % 1000 == 0 && reader.lineFeeds > 0 && reader.target.reportProgress) {
    reader.target.reportProgress(static_cast<std::int32_t>(countedLines * 100 / reader.lineFeeds));
  }
  // Attribute lines begin with a space; any other line ends the node they apply to.
  if (reader.section != SectionState::TextureDataSection && reader.line[0] != ' ') {
    reader.currentMesh = nullptr;
    reader.currentJoint = nullptr;
    reader.currentCamera = nullptr;
    reader.currentTexture = nullptr;
    reader.currentLight = nullptr;
  }
  // Settings are tried first, so a setting key never creates a node.
  if (ApplySetting(reader, key)) return true;
  if (HandleSectionLine(reader)) return true;
  HandleAttribute(reader, key);
  return true;
}

// [SECTION] Post

double ValueAtFrameOne(ANIM* curve) { return curve ? EvaluateCurve(*curve, 1) : 0.0; }

void PrepareMeshes(SceneReader& reader) {
  for (const auto& mesh : reader.target.model.meshes) {
    // A mesh without UVs gets one default UV per position. The render buffers hold four values per
    // position and per normal and two per texture coordinate: 100 positions give 400 render
    // positions.
    if (mesh->uvs.empty()) mesh->uvs.assign(mesh->positions.size(), UVST{});
    mesh->renderPositions.assign(mesh->positions.size() * 4, 0.0);
    mesh->renderNormals.assign(mesh->normals.size() * 4, 0.0);
    mesh->renderTexCoords.assign(mesh->positions.size() * 2, 0.0);
  }
}

bool ValidIndex(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Normals are skinned with the weights of the positions they sit on.
void CopyInfluencesToNormals(CharacterModel& model) {
  for (const auto& mesh : model.meshes) {
    for (const FACE& face : mesh->faces) {
      // Only the corners present in all three index lists are copied. Invalid indices are skipped,
      // and a normal shared by several corners keeps the influences of the last one.
      const std::size_t corners = std::min({face.uvIndices.size(), face.positionIndices.size(),
                                            face.normalIndices.size()});
      for (std::size_t j = 0; j < corners; ++j) {
        const std::int32_t position = face.positionIndices[j];
        const std::int32_t normal = face.normalIndices[j];
        if (!ValidIndex(position, mesh->positions.size()) ||
            !ValidIndex(normal, mesh->normals.size())) {
          continue;
        }
        mesh->normals[normal].influences = mesh->positions[position].influences;
      }
    }
  }
}

// Makes each mesh's geometry relative to its own translation at frame 1.
void MoveMeshesToTheirOrigin(SceneReader& reader) {
  for (const auto& mesh : reader.target.model.meshes) {
    // Axes without a curve keep an offset of 0. Each curve is baked before it is evaluated, so
    // frame 1 is read from the table whenever the budget allowed one. With translateX at frame 1
    // equal to 2, a vertex at x = 5 moves to 3, both its current and its rest position.
    double offset[3] = {};
    ANIM* curves[3] = {mesh->translateX.get(), mesh->translateY.get(), mesh->translateZ.get()};
    const char* keys[3] = {"translateX:", "translateY:", "translateZ:"};
    for (int axis = 0; axis < 3; ++axis) {
      if (!curves[axis]) continue;
      reader.Bake(*curves[axis], keys[axis], "mesh", mesh->name);
      offset[axis] = EvaluateCurve(*curves[axis], 1);
    }
    for (VERTEX& position : mesh->positions) {
      for (Vector4* vector : {&position.current, &position.rest}) {
        vector->x -= offset[0];
        vector->y -= offset[1];
        vector->z -= offset[2];
      }
    }
  }
}

// This runs after MoveMeshesToTheirOrigin, so the budget is spent first on mesh translations, then
// on joint curves and last on envelopes. When it runs out, the later curves are the ones left as
// keys.
void BakeJointsAndEnvelopes(SceneReader& reader) {
  for (const auto& joint : reader.target.model.joints) {
    const std::pair<const char*, ANIM*> curves[] = {
        {"translateX:", joint->translateX.get()}, {"translateY:", joint->translateY.get()},
        {"translateZ:", joint->translateZ.get()}, {"rotateX:", joint->rotateX.get()},
        {"rotateY:", joint->rotateY.get()},       {"rotateZ:", joint->rotateZ.get()}};
    for (const auto& [key, curve] : curves) {
      if (curve) reader.Bake(*curve, key, "joint", joint->name);
    }
  }
  for (const auto& mesh : reader.target.model.meshes) {
    if (mesh->blendEnvelope) reader.Bake(*mesh->blendEnvelope, "envelope:", "mesh", mesh->name);
  }
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// A camera "persp" that frames the bounding box from the front, for files without one.
void AddDefaultCamera(CharacterModel& model) {
  const auto& low = model.boundingBoxMin;
  const auto& high = model.boundingBoxMax;
  // The centre is the midpoint of the bounding box on each axis.
  for (int axis = 0; axis < 3; ++axis) model.centre[axis] = (low[axis] + high[axis]) / 2.0f;

  auto camera = std::make_unique<CAMERA>();
  camera->name = "persp";
  camera->vfov = static_cast<double>(37.84f);
  const double halfAngle = DegreesToRadians(camera->vfov / 2.0);
  // The camera sits in front of the box's near face on z, far enough back that the box's height
  // fills the vertical field. For y from 0 to 10 and z from -1 to 1, tan(18.92°) ≈ 0.343, so the
  // distance is 0 − 1 − 10 / 0.686 ≈ −15.6.
  const double distance = model.centre[2] - (double{high[2]} - low[2]) / 2.0 -
                          (double{high[1]} - low[1]) / (2.0 * std::tan(halfAngle));
  camera->translateX = OneKeyCurve(model.centre[0]);
  camera->translateY = OneKeyCurve(model.centre[1]);
  // A distance that is not finite, as from a box whose bounds are not finite, becomes 0.
  camera->translateZ = OneKeyCurve(FiniteOrZero(distance));
  camera->rotateX = OneKeyCurve(0.0);
  camera->rotateY = OneKeyCurve(0.0);
  camera->rotateZ = OneKeyCurve(0.0);
  model.AddCamera(std::move(camera));
  model.SelectCamera("persp");
}

void PostProcess(SceneReader& reader, const std::string& path) {
  SceneTarget& target = reader.target;
  CharacterModel& model = target.model;
  // The order matters: influences are copied before meshes move, and ReportUnbakedCurves runs only
  // after the last Bake. The scene's own message file is read first, then the shared one; the
  // results of ReadMessageFile are ignored, so a missing message file is skipped.
  PrepareMeshes(reader);
  CopyInfluencesToNormals(model);
  MoveMeshesToTheirOrigin(reader);
  BakeJointsAndEnvelopes(reader);
  reader.ReportUnbakedCurves();
  // The sound list is handed on by the caller, which owns the sound device.
  ReadMessageFile(path + ".txt", target);
  ReadMessageFile("data\\message.txt", target);
  // A negative result means no camera named "persp" exists, so a default one is built and
  // selected.
  if (model.SelectCamera("persp") < 0) AddDefaultCamera(model);
  target.viewTranslation[2] = 0.0f;
  target.behaviour.frameTime = 1.0;
  // Each joint starts at its rotation for frame 1; an axis without a curve gives 0.
  for (const auto& joint : model.joints) {
    joint->currentRotation = {ValueAtFrameOne(joint->rotateX.get()),
                              ValueAtFrameOne(joint->rotateY.get()),
                              ValueAtFrameOne(joint->rotateZ.get())};
  }
}

// [SECTION] Run

bool ReadWholeFile(const std::string& path, std::vector<char>& data) {
  // The file is opened at its end so tellg gives the size. A file over 1 GiB is reported as if it
  // could not be opened.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxSceneBytes) return false;
  data.resize(static_cast<std::size_t>(size));
  file.seekg(0);
  // A short read returns false.
  return static_cast<bool>(file.read(data.data(), static_cast<std::streamsize>(size)));
}

void ReadScene(SceneReader& reader, const std::string& path) {
  const SceneFileForm form = FormFromPath(path);
  reader.scrambled = form.scrambled;
  reader.container = form.container;
  // The LF count is taken once, before the loop, as the denominator of the progress reports.
  reader.lineFeeds = std::count(reader.data.begin(), reader.data.end(), '\n');

  std::int64_t countedLines = 0;
  // The loop ends at the end of the data or at a container's "FILE: " line, and PostProcess runs
  // in both cases.
  while (NextLine(reader) > 0) {
    if (!ProcessLine(reader, countedLines)) break;
  }
  PostProcess(reader, path);
}

}  // namespace

void ReadSceneData(std::vector<char> data, const std::string& path, SceneTarget& target) {
  SceneReader reader(target);
  // The bytes are taken by value and moved into the reader, so the reader owns its own buffer.
  reader.data = std::move(data);
  ReadScene(reader, path);
}

bool LoadScene(const std::string& path, SceneTarget& target) {
  std::vector<char> data;
  const bool opened = ReadWholeFile(path, data);
  if (opened) ReadSceneData(std::move(data), path, target);
  // The loading flag is cleared whether or not the file opened; the message is printed only on
  // failure.
  if (target.setLoading) target.setLoading(false);
  if (!opened) std::fputs("ファイルないよ\n", stderr);
  return opened;
}
