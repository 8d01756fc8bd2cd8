// The scene file writer.
//
// [SECTION] Text        numbers, names and lines
// [SECTION] Curves      keyed curves, and angles the reader converts
// [SECTION] Plan        what the reader will work out: mesh offsets, the default camera
// [SECTION] Settings    the setting lines, the actions and the sound list
// [SECTION] Meshes
// [SECTION] Deformers   skin clusters and blend shapes
// [SECTION] Nodes       joints, cameras and lights
// [SECTION] Textures
// [SECTION] Equipment
// [SECTION] Run
#include "scene/scene_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "anim/angles.h"
#include "anim/curve.h"
#include "scene/character_model.h"
#include "scene/equipment.h"
#include "scene/equipment_section.h"
#include "scene/line_scrambling.h"
#include "scene/scene_lexer.h"

namespace {

// [SECTION] Text

std::string FormatDouble(double value) {
  char buffer[32];  // the longest shortest form of a double takes 24 bytes
  const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
  return std::string(buffer, end);
}

// The reader takes every number as a double and narrows it to a float, so a float's own shortest
// form could in principle round differently on the way; then the exact double is written.
std::string FormatFloat(float value) {
  char buffer[32];
  const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
  std::string text(buffer, end);
  if (static_cast<float>(std::strtod(text.c_str(), nullptr)) == value) return text;
  return FormatDouble(value);
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// How refusals name a record: its kind, its index in the model's list, its name.
std::string RecordName(std::string_view kind, std::size_t index, std::string_view name) {
  return std::string(kind) + " " + std::to_string(index) + " " + Quoted(name);
}

// Why the text cannot be one token of a line, or empty when it can.
std::string TokenProblem(std::string_view token, std::size_t limit, bool mayBeEmpty) {
  if (token.empty()) return mayBeEmpty ? std::string() : "is empty";
  if (token.size() > limit) {
    return "is " + std::to_string(token.size()) + " bytes long, more than the " +
           std::to_string(limit) + " the format holds";
  }
  // White space would split the token and control bytes end or break the line (a scrambled
  // line turns 0x0B and 0x0E into line ends); Shift-JIS bytes from 0x80 up are fine.
  bool quoted = false;
  int depth = 0;
  for (const char byte : token) {
    if (static_cast<unsigned char>(byte) <= 0x20) return "holds white space or a control byte";
    if (byte == '"') quoted = !quoted;
    if (byte == '(') ++depth;
    if (byte == ')') --depth;
  }
  // The reader's tokens run on over spaces while a quote or a parenthesis is open.
  if (quoted || depth != 0) return "leaves a double quote or a parenthesis open";
  return {};
}

// A name that ends its line may be empty: the reader then finds no token and reads it as empty.
constexpr bool kLastOnItsLine = true;

// One line under construction: the key, then words separated by single spaces.
class Line {
 public:
  explicit Line(std::string_view key) : text_(key) {}

  // An empty word can only end a line (the names checked for it say so), where leaving it out
  // reads the same.
  Line& Word(std::string_view word) {
    if (word.empty()) return *this;
    text_ += ' ';
    text_.append(word);
    return *this;
  }
  Line& Number(double value) {
    finite_ = finite_ && std::isfinite(value);
    return Word(FormatDouble(value));
  }
  Line& Float(float value) {
    finite_ = finite_ && std::isfinite(value);
    return Word(FormatFloat(value));
  }
  Line& Integer(std::int64_t value) { return Word(FormatInteger(value)); }

  const std::string& text() const { return text_; }
  bool finite() const { return finite_; }

 private:
  std::string text_;
  bool finite_ = true;
};

// The file being written, and the first refusal. Writing goes on after a refusal only as far as
// it is safe; the text is dropped at the end.
class SceneText {
 public:
  explicit SceneText(SceneStorage storage) : scrambled_(storage == SceneStorage::Scrambled) {}

  // Names the record that later refusals are about.
  void Record(std::string description) { record_ = std::move(description); }

  void Refuse(const std::string& problem) {
    if (error_.empty()) error_ = record_ + ": " + problem;
  }

  bool Name(std::string_view what, std::string_view name, std::size_t limit,
            bool mayBeEmpty = false) {
    const std::string problem = TokenProblem(name, limit, mayBeEmpty);
    if (problem.empty()) return true;
    Refuse(std::string(what) + " " + Quoted(name) + " " + problem);
    return false;
  }

  void Emit(const Line& line) {
    if (!line.finite()) {
      const std::string& text = line.text();
      const std::size_t keyStart = text.find_first_not_of(' ');
      const std::string key = text.substr(keyStart, text.find(' ', keyStart) - keyStart);
      Refuse("a \"" + key + "\" line holds a number that is not finite");
      return;
    }
    std::string text = line.text();
    if (scrambled_) ScrambleLine(text.data(), text.size());
    text_ += text;
    text_ += '\n';
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::string& text() { return text_; }

 private:
  bool scrambled_;
  std::string text_;
  std::string record_;
  std::string error_;
};

// [SECTION] Curves

// The radian value, as text, that the reader turns into exactly `degrees`; none when no value
// does. The reader rounds the radians to a float and the degrees again, so neighbouring floats
// land one or two float steps of degrees apart and some degrees are never reached (1° is not).
// Where a value exists, the forward conversion finds it: its float neighbours never do better.
std::optional<std::string> RadiansText(double degrees) {
  if (!std::isfinite(degrees)) return std::nullopt;
  std::string text = FormatFloat(static_cast<float>(DegreesToRadians(degrees)));
  if (RadiansToDegrees(std::strtod(text.c_str(), nullptr)) != degrees) return std::nullopt;
  return text;
}

std::string UnstorableAngle(double degrees) {
  if (!std::isfinite(degrees)) return "a number that is not finite";
  return FormatDouble(degrees) + " degrees, which no radian value reads back as (" +
         FormatDouble(RadiansToDegrees(DegreesToRadians(degrees))) + " can be stored)";
}

enum class CurveUnit { AsWritten, Degrees };

bool CurveIsWhole(const ANIM& curve) {
  const std::size_t count = curve.keyTimes.size();
  return curve.keyValues.size() == count && curve.inAngles.size() == count &&
         curve.outAngles.size() == count &&
         count <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// " key: count, time and value per key, then four tangent numbers per key", of which the reader
// keeps the first and the third.
void WriteCurve(SceneText& out, std::string_view key, const ANIM* curve, CurveUnit unit) {
  if (curve == nullptr) return;
  if (!CurveIsWhole(*curve)) {
    out.Refuse("the \"" + std::string(key) + "\" curve has key arrays of different lengths");
    return;
  }
  Line line(" " + std::string(key));
  line.Integer(static_cast<std::int64_t>(curve->keyTimes.size()));
  for (std::size_t i = 0; i < curve->keyTimes.size(); ++i) {
    line.Number(curve->keyTimes[i]);
    if (unit == CurveUnit::AsWritten) {
      line.Number(curve->keyValues[i]);
      continue;
    }
    const std::optional<std::string> radians = RadiansText(curve->keyValues[i]);
    if (!radians) {
      out.Refuse("the \"" + std::string(key) + "\" curve's key " + std::to_string(i) + " holds " +
                 UnstorableAngle(curve->keyValues[i]));
      return;
    }
    line.Word(*radians);
  }
  for (std::size_t i = 0; i < curve->keyTimes.size(); ++i) {
    line.Number(curve->inAngles[i]).Word("0").Number(curve->outAngles[i]).Word("0");
  }
  out.Emit(line);
}

// Translations and rotations every node kind has; scale curves only joints can hold.
void WriteChannelCurves(SceneText& out, const MAYANODE& node, bool withScale) {
  WriteCurve(out, "translateX:", node.translateX.get(), CurveUnit::AsWritten);
  WriteCurve(out, "translateY:", node.translateY.get(), CurveUnit::AsWritten);
  WriteCurve(out, "translateZ:", node.translateZ.get(), CurveUnit::AsWritten);
  WriteCurve(out, "rotateX:", node.rotateX.get(), CurveUnit::Degrees);
  WriteCurve(out, "rotateY:", node.rotateY.get(), CurveUnit::Degrees);
  WriteCurve(out, "rotateZ:", node.rotateZ.get(), CurveUnit::Degrees);
  if (withScale) {
    WriteCurve(out, "scaleX:", node.scaleX.get(), CurveUnit::AsWritten);
    WriteCurve(out, "scaleY:", node.scaleY.get(), CurveUnit::AsWritten);
    WriteCurve(out, "scaleZ:", node.scaleZ.get(), CurveUnit::AsWritten);
  } else if (node.scaleX || node.scaleY || node.scaleZ) {
    out.Refuse("has a scale curve, which only joints can hold");
  }
}

// [SECTION] Plan

// The reader's budget of baked-table entries (SceneReader::bakeBudget): material curves take
// their share as they are read, then the meshes' translate curves theirs. Past it a curve stays
// unbaked and is evaluated from its keys, which can give another value at frame 1.
class BakeBudget {
 public:
  BakeBudget(std::int32_t firstFrame, std::int32_t lastFrame)
      : firstFrame_(firstFrame), lastFrame_(lastFrame) {}

  // Whether the reader bakes the next curve; takes its share when it does.
  bool Take() {
    const std::int64_t entries = std::int64_t{lastFrame_} + 1;
    if (entries > left_) return false;
    left_ -= std::max<std::int64_t>(entries, 0);
    return true;
  }

  double ValueAtFrameOne(const ANIM& curve) {
    ANIM copy = curve;
    copy.baked.clear();
    if (Take()) BakeCurve(copy, firstFrame_, lastFrame_);
    return EvaluateCurve(copy, 1);
  }

 private:
  std::int64_t left_ = std::int64_t{1} << 24;
  std::int32_t firstFrame_;
  std::int32_t lastFrame_;
};

using Point = std::array<double, 3>;

// The reader narrows bounding-box positions and light intensities to floats, which is undefined
// beyond the float range.
bool WithinFloatRange(double value) {
  return std::fabs(value) <= std::numeric_limits<float>::max();
}

// The value to write so that the reader, taking `offset` off it, gets `rest` exactly: the sum,
// when the difference gives `rest` back. Beside a larger offset the low bits of `rest` find no
// room in the sum (1e-10 beside 1e6), and then no value does; the sum's neighbours never do
// better. A position read from a file is always a difference, so it always can be stored.
std::optional<double> ValueBeforeOffset(double rest, double offset) {
  const double value = rest + offset;
  if (!std::isfinite(value) || value - offset != rest) return std::nullopt;
  return value;
}

// What the writer needs to know of the reader's later work.
struct Plan {
  std::vector<Point> meshOffsets;  // the translation at frame 1 taken off each mesh's positions
  bool omitLastCamera = false;     // it is the camera the reader adds by itself
};

std::array<const ANIM*, 6> MaterialCurves(const MESH& mesh) {
  return {mesh.opacity.get(), mesh.alphaOffset.get(), mesh.colorR.get(),
          mesh.colorG.get(),  mesh.colorB.get(),      mesh.diffuse.get()};
}

std::unique_ptr<ANIM> OneKeyCurve(double value) {
  auto curve = std::make_unique<ANIM>(1);
  curve->keyTimes[0] = 1.0;
  curve->keyValues[0] = value;
  return curve;
}

bool SameKeys(const ANIM* curve, const ANIM& expected) {
  return curve != nullptr && curve->keyTimes == expected.keyTimes &&
         curve->keyValues == expected.keyValues && curve->inAngles == expected.inAngles &&
         curve->outAngles == expected.outAngles;
}

// The camera "persp" the reader builds for a file without one, framing the bounding box it grew
// from the "v" lines of the BBX meshes; the same arithmetic, step by step in the same types.
bool IsReaderDefaultCamera(const CAMERA& camera, const std::array<float, 3>& low,
                           const std::array<float, 3>& high) {
  std::array<float, 3> centre{};
  for (std::size_t axis = 0; axis < 3; ++axis) centre[axis] = (low[axis] + high[axis]) / 2.0f;
  const double vfov = static_cast<double>(37.84f);
  const double halfAngle = DegreesToRadians(vfov / 2.0);
  const double distance = centre[2] - (double{high[2]} - low[2]) / 2.0 -
                          (double{high[1]} - low[1]) / (2.0 * std::tan(halfAngle));
  const double depth = std::isfinite(distance) ? distance : 0.0;
  return camera.name == "persp" && camera.parent == -1 && camera.vfov == vfov &&
         camera.backgroundColor == std::array<double, 3>{} && !camera.scaleX && !camera.scaleY &&
         !camera.scaleZ && SameKeys(camera.translateX.get(), *OneKeyCurve(centre[0])) &&
         SameKeys(camera.translateY.get(), *OneKeyCurve(centre[1])) &&
         SameKeys(camera.translateZ.get(), *OneKeyCurve(depth)) &&
         SameKeys(camera.rotateX.get(), *OneKeyCurve(0.0)) &&
         SameKeys(camera.rotateY.get(), *OneKeyCurve(0.0)) &&
         SameKeys(camera.rotateZ.get(), *OneKeyCurve(0.0));
}

Plan MakePlan(const CharacterModel& model, const SceneDescription& scene) {
  Plan plan;
  BakeBudget budget(scene.firstFrame, scene.lastFrame);
  for (const auto& mesh : model.meshes) {
    for (const ANIM* curve : MaterialCurves(*mesh)) {
      if (curve != nullptr) budget.Take();
    }
  }
  // Bounding-box meshes grow the box with the values as written, before the offset comes off.
  CharacterModel box;
  for (const auto& mesh : model.meshes) {
    Point& offset = plan.meshOffsets.emplace_back();
    const ANIM* translations[3] = {mesh->translateX.get(), mesh->translateY.get(),
                                   mesh->translateZ.get()};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (translations[axis] && CurveIsWhole(*translations[axis])) {
        offset[axis] = budget.ValueAtFrameOne(*translations[axis]);
      }
    }
    if (mesh->name != "BBX") continue;
    for (const VERTEX& position : mesh->positions) {
      const std::optional<double> x = ValueBeforeOffset(position.rest.x, offset[0]);
      const std::optional<double> y = ValueBeforeOffset(position.rest.y, offset[1]);
      const std::optional<double> z = ValueBeforeOffset(position.rest.z, offset[2]);
      if (x && y && z && WithinFloatRange(*x) && WithinFloatRange(*y) && WithinFloatRange(*z)) {
        box.GrowBoundingBox(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z));
      }
    }
  }
  const auto& cameras = model.cameras;
  if (!cameras.empty()) {
    const auto persp = std::count_if(cameras.begin(), cameras.end(),
                                     [](const auto& camera) { return camera->name == "persp"; });
    plan.omitLastCamera = persp == 1 && IsReaderDefaultCamera(*cameras.back(), box.boundingBoxMin,
                                                              box.boundingBoxMax);
  }
  return plan;
}

// [SECTION] Settings

void WriteSettings(SceneText& out, const SceneDescription& scene) {
  out.Record("the settings");
  out.Emit(Line("time:").Integer(scene.firstFrame).Integer(scene.lastFrame));
  if (scene.windowSize) {
    const WindowSize& size = *scene.windowSize;
    constexpr std::int32_t kMaxWindowSide = 16384;  // the reader ignores larger windows
    if (size.width < 1 || size.height < 1 || size.width > kMaxWindowSide ||
        size.height > kMaxWindowSide) {
      out.Refuse("the window size " + std::to_string(size.width) + " x " +
                 std::to_string(size.height) + " is outside 1 to 16384, which the reader ignores");
    }
    out.Emit(Line("windowsize:").Integer(size.width).Integer(size.height));
  }
  if (scene.startupMode) {
    out.Emit(Line("startupmode:")
                 .Integer(scene.startupMode->playing ? 1 : 0)
                 .Integer(scene.startupMode->topMost ? 1 : 0));
  }
  if (scene.randomAction) {
    const RandomActionSetting& random = *scene.randomAction;
    out.Emit(Line("randomAction:")
                 .Integer(random.count)
                 .Integer(random.interval)
                 .Integer(random.jitter));
  }
  if (scene.randomMessage) {
    out.Emit(Line("randomMessage:")
                 .Integer(scene.randomMessage->low)
                 .Integer(scene.randomMessage->high));
  }
  if (!scene.feedUrl.empty() && out.Name("the feed URL", scene.feedUrl, kUrlLimit)) {
    out.Emit(Line("rss:").Word(scene.feedUrl));
  }
  if (scene.fullscreen) out.Emit(Line("fullscreen:").Integer(*scene.fullscreen ? 1 : 0));
}

void WriteAction(SceneText& out, const ActionRecord& action) {
  out.Record("action " + std::to_string(action.id) + " " + Quoted(action.name));
  if (!out.Name("name", action.name, kNameLimit) ||
      !out.Name("camera", action.camera, kCameraNameLimit) ||
      !out.Name("sound", action.sound, kUrlLimit, kLastOnItsLine)) {
    return;
  }
  // The fields after the last frame and after the id are read and dropped.
  out.Emit(Line(" anim")
               .Word(action.name)
               .Integer(action.firstFrame)
               .Integer(action.lastFrame)
               .Word("0")
               .Word(action.camera)
               .Word("anim" + std::to_string(action.id))
               .Word("-")
               .Word(action.sound));
}

// Slot by slot: the action that claims it, or a "playsound:" line; then the actions without one.
void WriteActionsAndSounds(SceneText& out, const SceneDescription& scene) {
  const std::vector<std::string>& sounds = scene.soundList;
  std::vector<const ActionRecord*> slotOwners(sounds.size(), nullptr);
  std::vector<const ActionRecord*> unplaced;
  if (scene.actions != nullptr) {
    for (std::size_t index = 0; index < scene.actions->size(); ++index) {
      const ActionRecord& action = (*scene.actions)[index];
      if (action.id == -1) continue;
      out.Record("action table entry " + std::to_string(index) + " " + Quoted(action.name));
      if (static_cast<std::size_t>(action.id) != index) {
        out.Refuse("holds id " + std::to_string(action.id) +
                   ", and a line sets the entry of its id");
        return;
      }
      const std::int32_t slot = action.soundIndex;
      if (slot == -1) {
        unplaced.push_back(&action);
      } else if (slot < 0 || static_cast<std::size_t>(slot) >= sounds.size()) {
        out.Refuse("sound slot " + std::to_string(slot) + " is not in the sound list of " +
                   std::to_string(sounds.size()));
        return;
      } else if (sounds[slot] != action.sound) {
        out.Refuse("sound slot " + std::to_string(slot) + " holds " + Quoted(sounds[slot]) +
                   ", not the action's sound " + Quoted(action.sound));
        return;
      } else if (slotOwners[slot] != nullptr) {
        out.Refuse("sound slot " + std::to_string(slot) + " is claimed by action " +
                   std::to_string(slotOwners[slot]->id) + " too");
        return;
      } else {
        slotOwners[slot] = &action;
      }
    }
  }
  // Setting lines leave the section as it is, so "playsound:" may sit between action lines.
  const auto isAction = [](const ActionRecord* owner) { return owner != nullptr; };
  if (!unplaced.empty() || std::any_of(slotOwners.begin(), slotOwners.end(), isAction)) {
    out.Emit(Line("animation-set"));
  }
  for (std::size_t slot = 0; slot < sounds.size(); ++slot) {
    if (slotOwners[slot] != nullptr) {
      WriteAction(out, *slotOwners[slot]);
      continue;
    }
    out.Record("sound slot " + std::to_string(slot));
    if (out.Name("sound", sounds[slot], kNameLimit, kLastOnItsLine)) {
      out.Emit(Line("playsound:").Word(sounds[slot]));
    }
  }
  for (const ActionRecord* action : unplaced) WriteAction(out, *action);
}

// [SECTION] Meshes

// The last of the nodes up to `self` with that name, as the reader finds a parent.
template <typename Record>
std::int32_t LastIndexUpTo(const std::vector<std::unique_ptr<Record>>& list, std::int32_t self,
                           const std::string& name) {
  for (std::int32_t i = self; i >= 0; --i) {
    if (list[i]->name == name) return i;
  }
  return -1;
}

// The parent's name as the reader resolves it among the nodes read so far; none when it would
// find another node.
template <typename Record>
std::optional<std::string> ParentName(SceneText& out,
                                      const std::vector<std::unique_ptr<Record>>& list,
                                      std::int32_t self) {
  const std::int32_t parent = list[self]->parent;
  if (parent == -1) return std::string();
  if (parent < 0 || parent > self) {
    out.Refuse("its parent " + std::to_string(parent) +
               " does not come before it, and the reader looks for parents among earlier nodes");
    return std::nullopt;
  }
  if (LastIndexUpTo(list, self, list[parent]->name) != parent) {
    out.Refuse("its parent " + std::to_string(parent) + " " + Quoted(list[parent]->name) +
               " is hidden by a later node of the same name, which the reader would take");
    return std::nullopt;
  }
  return list[parent]->name;
}

void WriteMeshHeader(SceneText& out, const CharacterModel& model, std::int32_t index) {
  const MESH& mesh = *model.meshes[index];
  if (!out.Name("name", mesh.name, kNodeNameLimit)) return;
  if (mesh.isBoundingBox != (mesh.name == "BBX")) {
    out.Refuse("the reader makes the bounding box of exactly the meshes named BBX");
  }
  // A bounding box and a pick region are the only meshes the reader hides.
  const bool hidden = mesh.isBoundingBox || !mesh.pickingName.empty();
  if (mesh.visible == hidden) {
    out.Refuse(mesh.visible ? "is visible, but a bounding box or a picking name hides it"
                            : "is hidden, but only a bounding box or a picking name is hidden "
                              "when read (equipment shows and hides meshes after reading)");
  }
  const std::optional<std::string> parent = ParentName(out, model.meshes, index);
  if (!parent) return;
  if (*parent == "World") out.Refuse("its parent is named World, which reads as no parent");
  out.Emit(Line("mesh").Word(mesh.name).Word(parent->empty() ? "World" : *parent));
}

void WritePositions(SceneText& out, const MESH& mesh, const Point& offset) {
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vector4& rest = mesh.positions[i].rest;
    Line line(" v");
    const double values[3] = {rest.x, rest.y, rest.z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(values[axis])) {
        line.Number(values[axis]);
        continue;
      }
      const std::optional<double> written = ValueBeforeOffset(values[axis], offset[axis]);
      if (!written) {
        out.Refuse("position " + std::to_string(i) +
                   " cannot be written so that it reads back as " + FormatDouble(values[axis]) +
                   " once the reader takes off the translation " + FormatDouble(offset[axis]) +
                   " at frame 1 (" + FormatDouble(values[axis] + offset[axis] - offset[axis]) +
                   " can be stored)");
        return;
      }
      if (mesh.isBoundingBox && !WithinFloatRange(*written)) {
        out.Refuse("position " + std::to_string(i) + " lies beyond the float range of the box");
        return;
      }
      line.Number(*written);
    }
    out.Emit(line);
  }
}

// Texture coordinates and normals may be -1, none; a corner always has a position.
bool CornerIndexFits(std::int32_t index, std::size_t count, bool mayBeNone) {
  return (mayBeNone && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < count);
}

// Index groups "p", "p/t", "p//n" or "p/t/n", 1-based, a missing part being -1.
void WriteFaces(SceneText& out, const MESH& mesh) {
  // The reader gives a mesh without texture coordinates one (0, 0) per position.
  const std::size_t uvCount = mesh.uvs.empty() ? mesh.positions.size() : mesh.uvs.size();
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const FACE& face = mesh.faces[f];
    const std::size_t corners = face.positionIndices.size();
    if (face.uvIndices.size() != corners || face.normalIndices.size() != corners) {
      out.Refuse("face " + std::to_string(f) + " has index lists of different lengths");
      return;
    }
    Line line(" f");
    for (std::size_t c = 0; c < corners; ++c) {
      const std::int32_t position = face.positionIndices[c];
      const std::int32_t uv = face.uvIndices[c];
      const std::int32_t normal = face.normalIndices[c];
      if (!CornerIndexFits(position, mesh.positions.size(), /*mayBeNone=*/false) ||
          !CornerIndexFits(uv, uvCount, /*mayBeNone=*/true) ||
          !CornerIndexFits(normal, mesh.normals.size(), /*mayBeNone=*/true)) {
        out.Refuse("face " + std::to_string(f) + " corner " + std::to_string(c) +
                   " refers to a position, texture coordinate or normal the mesh does not have");
        return;
      }
      std::string group = FormatInteger(std::int64_t{position} + 1);
      if (uv != -1 || normal != -1) group += "/";
      if (uv != -1) group += FormatInteger(std::int64_t{uv} + 1);
      if (normal != -1) group += "/" + FormatInteger(std::int64_t{normal} + 1);
      line.Word(group);
    }
    out.Emit(line);
  }
}

void WriteGeometry(SceneText& out, const MESH& mesh, const Point& offset) {
  WritePositions(out, mesh, offset);
  for (const VERTEX& normal : mesh.normals) {
    out.Emit(Line(" vn").Number(normal.rest.x).Number(normal.rest.y).Number(normal.rest.z));
  }
  for (const UVST& uv : mesh.uvs) out.Emit(Line(" vt").Number(uv.u).Number(uv.v));
  // The first number, the position the colour belongs to, is read and dropped.
  for (std::size_t i = 0; i < mesh.colors.size(); ++i) {
    const COLOR& colour = mesh.colors[i];
    out.Emit(Line(" vc")
                 .Integer(static_cast<std::int64_t>(i))
                 .Number(colour.r)
                 .Number(colour.g)
                 .Number(colour.b)
                 .Number(colour.a));
  }
  WriteFaces(out, mesh);
}

// Colour lines give three floats and make the fourth 1. Written where the colour differs from a
// fresh mesh's, or always.
void WriteOpaqueColor(SceneText& out, std::string_view key, const ColorRGBA& colour,
                      const ColorRGBA& fresh, bool always = false) {
  if (colour == fresh && !always) return;
  if (colour[3] != 1.0f) {
    out.Refuse("the " + std::string(key) + " alpha " + FormatFloat(colour[3]) +
               " is not 1, the only alpha a colour line gives");
    return;
  }
  out.Emit(Line(" " + std::string(key)).Float(colour[0]).Float(colour[1]).Float(colour[2]));
}

// Lines are written where they differ from a fresh mesh, which is what the reader starts from.
void WriteMaterial(SceneText& out, const MESH& mesh) {
  static const MESH kFresh;
  if (!mesh.pickingName.empty() && out.Name("picking name", mesh.pickingName, kNameLimit)) {
    out.Emit(Line(" picking:").Word(mesh.pickingName));
  }
  if (mesh.edgeLevel != kFresh.edgeLevel) out.Emit(Line(" edgeLevel:").Number(mesh.edgeLevel));
  if (mesh.doubleSided != kFresh.doubleSided) {
    out.Emit(Line(" doubleSided:").Integer(mesh.doubleSided));
  }
  const bool textured = !mesh.textureName.empty();
  if (textured && out.Name("texture", mesh.textureName, kNameLimit)) {
    out.Emit(Line(" texture").Word(mesh.textureName));
  }
  // "texture" whitens the colour, so the colour comes after it.
  WriteOpaqueColor(out, "color", mesh.color, kFresh.color, textured);
  WriteOpaqueColor(out, "ambientColor", mesh.ambientColor, kFresh.ambientColor);
  WriteOpaqueColor(out, "incandescence", mesh.incandescence, kFresh.incandescence);
  WriteOpaqueColor(out, "specularColor", mesh.specularColor, kFresh.specularColor);
  if (mesh.cosinePower != kFresh.cosinePower) {
    out.Emit(Line(" cosinePower").Float(mesh.cosinePower));
  }
  if (mesh.texFilter != kFresh.texFilter) out.Emit(Line(" tex-filter").Integer(mesh.texFilter));

  // The order of these is the order the reader bakes them in, which BakeBudget counts on.
  WriteCurve(out, "alphaGain:", mesh.opacity.get(), CurveUnit::AsWritten);
  WriteCurve(out, "alphaOffset:", mesh.alphaOffset.get(), CurveUnit::AsWritten);
  WriteCurve(out, "colorR:", mesh.colorR.get(), CurveUnit::AsWritten);
  WriteCurve(out, "colorG:", mesh.colorG.get(), CurveUnit::AsWritten);
  WriteCurve(out, "colorB:", mesh.colorB.get(), CurveUnit::AsWritten);
  WriteCurve(out, "diffuse:", mesh.diffuse.get(), CurveUnit::AsWritten);
  WriteCurve(out, "visibility:", mesh.visibility.get(), CurveUnit::AsWritten);
}

void WriteMeshes(SceneText& out, const CharacterModel& model, const Plan& plan) {
  for (std::int32_t index = 0; index < model.MeshCount() && !out.failed(); ++index) {
    const MESH& mesh = *model.meshes[index];
    out.Record(RecordName("mesh", index, mesh.name));
    WriteMeshHeader(out, model, index);
    WriteGeometry(out, mesh, plan.meshOffsets[index]);
    WriteMaterial(out, mesh);
    WriteChannelCurves(out, mesh, /*withScale=*/false);
  }
}

// [SECTION] Deformers

// Skin clusters and blend sections find meshes and joints by name, taking the first.
bool FirstOfItsName(const CharacterModel& model, std::int32_t meshIndex) {
  return model.FindMesh(model.meshes[meshIndex]->name) == meshIndex;
}

void RefuseLaterNamesake(SceneText& out, std::string_view what, std::string_view name) {
  out.Refuse(std::string(what) + " " + Quoted(name) +
             " is not the first of its name, and the reader takes the first");
}

// A weight line gives its position the joints of the last joint line, as many as it has
// weights, in that order; so positions are grouped by the joint list of their influences, each
// group under its own joint line.
void WriteSkinCluster(SceneText& out, const CharacterModel& model, std::int32_t meshIndex) {
  const MESH& mesh = *model.meshes[meshIndex];
  std::vector<std::vector<std::int32_t>> jointLists;
  std::map<std::vector<std::int32_t>, std::vector<std::size_t>> positionsByJoints;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const std::vector<Influence>& influences = mesh.positions[i].influences;
    if (influences.empty()) continue;
    std::vector<std::int32_t> joints;
    for (const Influence& influence : influences) {
      const std::int32_t joint = influence.joint;
      if (joint < 0 || joint >= model.JointCount()) {
        out.Refuse("position " + std::to_string(i) + " is weighted to joint " +
                   std::to_string(joint) + ", which does not exist");
        return;
      }
      if (model.FindJoint(model.joints[joint]->name) != model.joints[joint].get()) {
        RefuseLaterNamesake(out, "its skin joint", model.joints[joint]->name);
        return;
      }
      joints.push_back(joint);
    }
    auto [group, added] = positionsByJoints.try_emplace(joints);
    if (added) jointLists.push_back(joints);
    group->second.push_back(i);
  }
  if (jointLists.empty()) return;
  if (!FirstOfItsName(model, meshIndex)) {
    RefuseLaterNamesake(out, "the skinned mesh", mesh.name);
    return;
  }
  out.Emit(Line("skincluster").Word(mesh.name));
  out.Emit(Line(" target").Word(mesh.name));
  for (const std::vector<std::int32_t>& joints : jointLists) {
    Line jointLine(" joint");
    jointLine.Integer(static_cast<std::int64_t>(joints.size()));
    for (const std::int32_t joint : joints) jointLine.Word(model.joints[joint]->name);
    out.Emit(jointLine);
    for (const std::size_t position : positionsByJoints[joints]) {
      Line weightLine(" weight");
      weightLine.Integer(static_cast<std::int64_t>(position));
      for (const Influence& influence : mesh.positions[position].influences) {
        weightLine.Number(influence.weight);
      }
      out.Emit(weightLine);
    }
  }
}

void WriteBlendShape(SceneText& out, const CharacterModel& model, std::int32_t meshIndex) {
  const MESH& mesh = *model.meshes[meshIndex];
  if (mesh.blendTargets.empty() && mesh.blendWeights.empty() && !mesh.blendEnvelope) return;
  if (!FirstOfItsName(model, meshIndex)) {
    RefuseLaterNamesake(out, "the blend base", mesh.name);
    return;
  }
  out.Emit(Line("blend").Word(mesh.name));
  out.Emit(Line(" base").Word(mesh.name));
  WriteCurve(out, "envelope:", mesh.blendEnvelope.get(), CurveUnit::AsWritten);
  // Targets and weights are separate lists; pairing them up only reads more easily.
  const std::size_t lines = std::max(mesh.blendTargets.size(), mesh.blendWeights.size());
  for (std::size_t i = 0; i < lines; ++i) {
    if (i < mesh.blendTargets.size()) {
      const std::int32_t target = mesh.blendTargets[i];
      if (target < 0 || target >= model.MeshCount()) {
        out.Refuse("blend target " + std::to_string(target) + " does not exist");
        return;
      }
      if (!FirstOfItsName(model, target)) {
        RefuseLaterNamesake(out, "the blend target", model.meshes[target]->name);
        return;
      }
      out.Emit(Line(" target")
                   .Integer(static_cast<std::int64_t>(i) + 1)
                   .Word(model.meshes[target]->name));
    }
    if (i < mesh.blendWeights.size()) {
      WriteCurve(out, "weight:", mesh.blendWeights[i].get(), CurveUnit::AsWritten);
    }
  }
}

void WriteDeformers(SceneText& out, const CharacterModel& model) {
  for (std::int32_t index = 0; index < model.MeshCount() && !out.failed(); ++index) {
    out.Record(RecordName("mesh", index, model.meshes[index]->name));
    WriteSkinCluster(out, model, index);
    WriteBlendShape(out, model, index);
  }
}

// [SECTION] Nodes

// Points are read with w = 1, which the writer does not check.
void WritePoint(SceneText& out, std::string_view key, const Vector4& point, const Vector4& fresh) {
  if (point.x == fresh.x && point.y == fresh.y && point.z == fresh.z) return;
  out.Emit(Line(" " + std::string(key)).Number(point.x).Number(point.y).Number(point.z));
}

void WriteJoints(SceneText& out, const CharacterModel& model) {
  static const JOINT kFresh;
  static const char* const kLimitKeys[] = {
      "limit-rotate-min-x:", "limit-rotate-max-x:", "limit-rotate-min-y:",
      "limit-rotate-max-y:", "limit-rotate-min-z:", "limit-rotate-max-z:"};
  for (std::int32_t index = 0; index < model.JointCount() && !out.failed(); ++index) {
    const JOINT* joint = model.joints[index].get();
    out.Record(RecordName("joint", index, joint->name));
    if (!out.Name("name", joint->name, kNodeNameLimit)) return;
    const std::optional<std::string> parent = ParentName(out, model.joints, index);
    if (!parent) return;
    Line header("joint");
    header.Word(joint->name);
    if (!parent->empty()) header.Word(*parent);
    out.Emit(header);
    WritePoint(out, "translation", joint->translation, kFresh.translation);
    WritePoint(out, "jointOrientation", joint->jointOrientation, kFresh.jointOrientation);
    for (std::size_t i = 0; i < std::size(kLimitKeys); ++i) {
      const double degrees = joint->rotationLimits[i];
      if (degrees == 0.0) continue;
      const std::optional<std::string> radians = RadiansText(degrees);
      if (!radians) {
        out.Refuse(std::string(kLimitKeys[i]) + " holds " + UnstorableAngle(degrees));
        return;
      }
      out.Emit(Line(std::string(" ") + kLimitKeys[i]).Word(*radians));
    }
    WriteChannelCurves(out, *joint, /*withScale=*/true);
  }
}

// Camera and light sections have no parent field.
void RefuseParent(SceneText& out, const MAYANODE& node) {
  if (node.parent != -1) out.Refuse("has a parent, which the format cannot give it");
}

void WriteCameras(SceneText& out, const CharacterModel& model, const Plan& plan) {
  static const CAMERA kFresh;
  const std::size_t count = model.cameras.size() - (plan.omitLastCamera ? 1 : 0);
  for (std::size_t index = 0; index < count && !out.failed(); ++index) {
    const CAMERA* camera = model.cameras[index].get();
    out.Record(RecordName("camera", index, camera->name));
    if (!out.Name("name", camera->name, kCameraNameLimit, kLastOnItsLine)) return;
    RefuseParent(out, *camera);
    out.Emit(Line("camera").Word(camera->name));
    const std::array<double, 3>& background = camera->backgroundColor;
    if (background != kFresh.backgroundColor) {
      out.Emit(Line(" color:").Number(background[0]).Number(background[1]).Number(background[2]));
    }
    if (camera->vfov != kFresh.vfov) out.Emit(Line(" vfov").Number(camera->vfov));
    WriteChannelCurves(out, *camera, /*withScale=*/false);
  }
}

// By LightKind; "none" stands for any word the reader does not know.
constexpr std::string_view kLightKindWords[] = {"none", "ambient", "point", "directional"};
static_assert(NoLight == 0 && AmbientLight == 1 && PointLight == 2 && DirectionalLight == 3);

void WriteLights(SceneText& out, const CharacterModel& model) {
  static const LIGHT kFresh;
  for (std::size_t index = 0; index < model.lights.size() && !out.failed(); ++index) {
    const LIGHT* light = model.lights[index].get();
    out.Record(RecordName("light", index, light->name));
    if (!out.Name("name", light->name, kNameLimit, kLastOnItsLine)) return;
    RefuseParent(out, *light);
    if (light->kind < 0 || light->kind >= static_cast<std::int32_t>(std::size(kLightKindWords))) {
      out.Refuse("its kind " + std::to_string(light->kind) + " is none of the four");
      return;
    }
    if (light->color[3] != kFresh.color[3]) {
      out.Refuse("its colour has an alpha, which the format cannot give it");
    }
    if (!WithinFloatRange(light->intensity)) {
      out.Refuse("its intensity lies beyond the float range");
    }
    out.Emit(Line("light").Word(kLightKindWords[light->kind]).Word(light->name));
    // "intensity" scales the colour read so far, so it comes first, while that is still black.
    if (light->intensity != kFresh.intensity) {
      out.Emit(Line(" intensity").Number(light->intensity));
    }
    if (light->color != kFresh.color) {
      out.Emit(Line(" color").Float(light->color[0]).Float(light->color[1]).Float(light->color[2]));
    }
    WriteChannelCurves(out, *light, /*withScale=*/false);
  }
}

// [SECTION] Textures

void WriteTextures(SceneText& out, const CharacterModel& model) {
  constexpr std::int32_t kMaxSide = 8192;  // larger textures are read as empty ones
  for (std::size_t index = 0; index < model.textures.size() && !out.failed(); ++index) {
    const TEXTURE* texture = model.textures[index].get();
    out.Record(RecordName("texture", index, texture->name));
    if (!out.Name("name", texture->name, kNameLimit, kLastOnItsLine)) return;
    const bool empty = texture->width == 0 && texture->height == 0 && texture->pixels.empty();
    const bool sized = texture->width >= 1 && texture->height >= 1 && texture->width <= kMaxSide &&
                       texture->height <= kMaxSide &&
                       texture->pixels.size() == static_cast<std::size_t>(texture->width) *
                                                     static_cast<std::size_t>(texture->height);
    if (!empty && !sized) {
      out.Refuse("is " + std::to_string(texture->width) + " x " + std::to_string(texture->height) +
                 " with " + std::to_string(texture->pixels.size()) +
                 " pixels; the format holds sides of 1 to 8192 with a pixel each");
      return;
    }
    out.Emit(
        Line("texture-data").Integer(texture->width).Integer(texture->height).Word(texture->name));
    // One line per row of pixels; the reader takes every number on a line, the first included.
    for (std::int32_t row = 0; row < texture->height; ++row) {
      std::string line;
      for (std::int32_t column = 0; column < texture->width; ++column) {
        if (column > 0) line += ' ';
        line += std::to_string(
            texture->pixels[static_cast<std::size_t>(row) * texture->width + column]);
      }
      out.Emit(Line(line));
    }
    out.Emit(Line("texture-end"));
  }
}

// [SECTION] Equipment

// By selection mode: kSelectMulti, kSelectSingle, kSelectExclusive.
constexpr std::string_view kSelectModeWords[] = {"multi", "single", "exclusive"};
static_assert(EquipmentCategory::kSelectMulti == 0 && EquipmentCategory::kSelectSingle == 1 &&
              EquipmentCategory::kSelectExclusive == 2);

// The lines of one category's own settings and children; `depth` counts the categories it is
// nested in below the root.
void WriteCategoryBody(SceneText& out, const EquipmentCategory& category, int depth) {
  out.Record("equipment category " + Quoted(category.name));
  const std::int32_t mode = category.selectMode;
  if (mode < 0 || mode >= static_cast<std::int32_t>(std::size(kSelectModeWords))) {
    out.Refuse("its selection mode " + std::to_string(mode) + " is none of the three");
    return;
  }
  out.Emit(Line(" select").Word(kSelectModeWords[mode]));
  if (!category.selected.empty()) {
    Line line(" default");
    for (const std::string& name : category.selected) {
      if (!out.Name("default selection", name, kNameLimit)) return;
      line.Word(name);
    }
    out.Emit(line);
  }
  for (const auto& child : category.children) {
    if (const auto* item = dynamic_cast<const EquipmentItem*>(child.get())) {
      out.Record("equipment item " + Quoted(item->name) + " of " + Quoted(category.name));
      if (!out.Name("name", item->name, kNameLimit)) return;
      Line line(" group");
      line.Word(item->name);
      for (const std::string& mesh : item->meshNames) {
        if (!out.Name("mesh", mesh, kNameLimit)) return;
        line.Word(mesh);
      }
      out.Emit(line);
    } else if (const auto* sub = dynamic_cast<const EquipmentCategory*>(child.get())) {
      out.Record("equipment category " + Quoted(sub->name));
      if (!out.Name("name", sub->name, kNameLimit)) return;
      if (depth + 1 > EquipmentSectionReader::kMaxCategoryDepth) {
        out.Refuse("is nested deeper than the " +
                   std::to_string(EquipmentSectionReader::kMaxCategoryDepth) +
                   " levels the reader takes");
        return;
      }
      out.Emit(Line(" category-start").Word(sub->name));
      WriteCategoryBody(out, *sub, depth + 1);
      if (out.failed()) return;
      out.Emit(Line(" category-end"));
    } else {
      out.Record("equipment category " + Quoted(category.name));
      out.Refuse("has a child that is neither an item nor a category");
      return;
    }
  }
}

void WriteEquipment(SceneText& out, const CharacterModel& model) {
  const EquipmentCategory* root = model.equipmentRoot();
  if (root == nullptr) return;
  out.Record("equipment root " + Quoted(root->name));
  if (!out.Name("name", root->name, kNameLimit, kLastOnItsLine)) return;
  out.Emit(Line("equipment-group-start").Word(root->name));
  WriteCategoryBody(out, *root, 0);
  out.Emit(Line("equipment-group-end"));
}

}  // namespace

// [SECTION] Run

SceneWriteResult WriteScene(const CharacterModel& model, const SceneDescription& scene,
                            SceneStorage storage) {
  SceneText out(storage);
  const Plan plan = MakePlan(model, scene);
  // "time:" first, before the material curves that are baked over it as they are read; skin
  // clusters and blend sections after the meshes and joints they name.
  WriteSettings(out, scene);
  WriteActionsAndSounds(out, scene);
  WriteTextures(out, model);
  WriteMeshes(out, model, plan);
  WriteJoints(out, model);
  WriteDeformers(out, model);
  WriteCameras(out, model, plan);
  WriteLights(out, model);
  WriteEquipment(out, model);

  SceneWriteResult result;
  if (out.failed()) {
    result.error = out.error();
  } else {
    result.text = std::move(out.text());
  }
  return result;
}
