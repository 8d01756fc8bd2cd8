/*
 * Tests WriteScene by reading back what it writes, building a model in code, and checking the
 * scenes it must refuse. SceneFixture loads scene text into a model plus settings. DescriptionOf
 * lifts those settings into the SceneDescription that WriteScene takes. The result carries either
 * the text or an error, never both. Round trips load, write, load again, compare, then write once
 * more and require identical text. Refusal cases each spoil one part of a model that otherwise
 * writes, then look for the parts of the expected error message in order.
 */
#include "scene/scene_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "maths/angles.h"
#include "scene/equipment.h"
#include "scene/equipment_section.h"
#include "tests/unit/scene/model_comparison.h"
#include "tests/unit/scene/scene_fixture.h"

namespace {

// [SECTION] Scenes around the model

SceneDescription DescriptionOf(const SceneFixture& scene) {
  // Builds the writer's settings from a loaded fixture, so a round trip writes exactly what was
  // read.
  SceneDescription description;
  description.firstFrame = scene.options.firstFrame;
  description.lastFrame = scene.options.lastFrame;
  description.windowSize = WindowSize{scene.screen.windowWidth, scene.screen.windowHeight};
  description.startupMode = StartupMode{scene.options.playing, scene.settings.top_most};
  const BehaviourSettings& behaviour = scene.behaviour;
  description.randomAction =
      RandomActionSetting{behaviour.randomMax, behaviour.randomTime, behaviour.randomJitter};
  description.randomMessage =
      RandomMessageSetting{behaviour.talkIntervalLow, behaviour.talkIntervalHigh};
  description.feedUrl = scene.feedUrl;
  description.fullscreen = scene.options.fullscreen;
  description.soundList = scene.soundList;
  // Points into the fixture's own action table rather than copying it, so the description is only
  // usable while the fixture lives; each caller uses it within the scene's scope.
  description.actions = &scene.actions;
  return description;
}

// Compares every setting DescriptionOf carries, field by field, so a failure names the field that
// drifted.
void ExpectSameSettings(const SceneFixture& expected, const SceneFixture& actual) {
  EXPECT_EQ(expected.options.firstFrame, actual.options.firstFrame);
  EXPECT_EQ(expected.options.lastFrame, actual.options.lastFrame);
  EXPECT_EQ(expected.options.playing, actual.options.playing);
  EXPECT_EQ(expected.options.fullscreen, actual.options.fullscreen);
  EXPECT_EQ(expected.settings.top_most, actual.settings.top_most);
  EXPECT_EQ(expected.behaviour, actual.behaviour);
  EXPECT_EQ(expected.screen.windowWidth, actual.screen.windowWidth);
  EXPECT_EQ(expected.screen.windowHeight, actual.screen.windowHeight);
  EXPECT_EQ(expected.feedUrl, actual.feedUrl);
  EXPECT_EQ(expected.soundList, actual.soundList);
  // Checks every action id up to kActionCount, including unused entries. The streamed id tells
  // which entry differs.
  for (std::size_t id = 0; id < kActionCount; ++id) {
    EXPECT_EQ(expected.actions[id], actual.actions[id]) << "action " << id;
  }
}

// Gives the loader a file name whose extension matches the storage: ".glj" for Scrambled text,
// ".txt" for anything else.
std::string FileNameFor(SceneStorage storage) {
  return storage == SceneStorage::Scrambled ? "scene.glj" : "scene.txt";
}

// [SECTION] Round trips

// Everything the format has, with the cases that need care: a translated mesh whose positions
// the reader moves, rotations in radians, duplicate names that parents and skins resolve,
// influences under several joint lines, a texture before a colour, an intensity after a colour,
// sounds from playsound lines and from a repeated action id, no "persp" camera (so the reader
// adds one and the centre), a Shift-JIS name, an unnamed texture.
constexpr const char* kFullScene =
    "time: 0 40\nwindowsize: 300 400\nstartupmode: 0 1\nrandomAction: 5 12 3\n"
    "randomMessage: 30 90\nrss: http://127.0.0.1:8000/feed.xml\nfullscreen: 1\n"
    "animation-set\n"
    " anim wave 61 90 0 side anim7 x wave.wav\n"
    " anim idle 1 60 0 persp anim0 x idle.wav\n"
    "playsound: chime.wav\n"
    " anim again 91 99 0 persp anim7 x again.wav\n"
    " anim quiet 1 2 0 persp anim3 x\n"
    "texture-data 2 2 face\n0 4294967295\n16711935 255\ntexture-end\n"
    "texture-data 100000 100000 huge\ntexture-end\n"
    "texture-data 1 1\n7\ntexture-end\n"
    "mesh BBX World\n v -1 0 -2\n v 1 2.5 2\n"
    "mesh body World\n v 0 0 0\n v 1 0 0\n v 0 1 0\n v 1 1 0.1\n vn 0 0 1\n vn 0 0.6 0.8\n"
    " vt 0 0\n vt 1 0\n vt 0.5 1\n vc 0 1 0 0 1\n vc 1 0 1 0 0.5\n"
    " f 1/1/1 2/2/1 3/3/2\n f 2 4 3\n f 1/2 2/3 4/1\n f 1//2 2//1 4//2\n f 4/3/2 3 2//1 1/1\n"
    " texture skin.tga\n color 0.8 0.7 0.6\n ambientColor 0.1 0.1 0.1\n incandescence 0.2 0 0\n"
    " specularColor 0.5 0.5 0.5\n cosinePower 12.5\n tex-filter 0\n edgeLevel: 0.25\n"
    " doubleSided: 0\n transparencyR: 2 1 0.25 30 1 0 0 0 0 0 0 0 0\n"
    " colorR: 2 0 0.1 40 0.9 0 0 45 0 -30 0 0 0\n diffuse: 1 5 0.5 0 0 0 0\n"
    " visibility: 2 1 1 20 0 0 0 0 0 0 0 0 0\n translateX: 2 0 1.5 10 2.5 0 0 0 0 0 0 0 0\n"
    " translateY: 1 0 -0.3 0 0 0 0\n rotateZ: 2 1 0.7853982 20 -1.5707963 0 0 10 0 0 0 0 0\n"
    "mesh head body\n v 0 2 0\n v 0.1 2 0\n v 0 2.1 0\n f 1 2 3\n texture skin.tga\n"
    "mesh head body\n v 0.5 2 0\n"
    "mesh hat head\n texture hat.tga\n alphaGain: 1 0 0.5 0 0 0 0\n"
    " alphaOffset: 2 0 0 40 0.5 0 0 0 0 0 0 0 0\n colorG: 1 0 0.3 0 0 0 0\n"
    " colorB: 1 0 0.4 0 0 0 0\n"
    "mesh \x93\xaa hat\n v 1 1 1\n texture skin.tga\n color 0 0 0\n"
    "mesh pick World\n picking: wave\n v 0 0 0\n"
    "mesh blink World\n v 0 0 0\n v 1 0 0\n v 0 1 0\n v 1 1 0.2\n"
    "joint root\n translation 0 1 0\n jointOrientation 0 0 90\n"
    " rotateY: 2 0 0 40 3.1415927 0 0 0 0 0 0 0 0\n scaleX: 2 0 1 10 1.5 0 0 0 0 0 0 0 0\n"
    " translateZ: 1 0 0.25 0 0 0 0\n"
    "joint spine root\n translation 0 0.5 0\n limit-rotate-min-x: -1.5707963\n"
    " limit-rotate-max-x: 0.7853982\n limit-rotate-max-z: 3.1415927\n"
    "joint arm spine\n rotateX: 1 5 -0.5 0 0 0 0\n"
    "joint root\njoint leg root\n"
    "skincluster body_skin\n target body\n joint 2 root spine\n weight 0 1 0\n weight 1 0.5 0.5\n"
    " joint 3 spine arm nosuch\n weight 2 0.25 0.5 0.25\n weight 3 0.75\n"
    "blend eyes 1\n base body\n envelope: 1 1 1 0 0 0 0\n target 1 blink\n"
    " weight: 2 0 0 10 1 0 0 0 0 0 0 0 0\n weight: 1 0 0.5 0 0 0 0\n"
    "camera side\n color: 0.1 0.2 0.3\n vfov 30\n translateZ: 1 1 -10 0 0 0 0\n"
    " rotateY: 1 1 0.5 0 0 0 0\n"
    "light ambient sky\n color 1 0.5 0\n intensity 2\n"
    "light point lamp\n intensity 0.5\n color 0.25 0.5 1\n translateY: 1 1 5 0 0 0 0\n"
    "light directional sun\nlight spot other\n"
    "equipment-group-start costume\n select exclusive\n default red\n group red hatRed hat\n"
    " group blue hatBlue\n category-start accessories\n select single\n default ribbon\n"
    " group ribbon ribbonMesh\n category-start deeper\n group pin pinMesh\n category-end\n"
    " category-end\n group plain\nequipment-group-end\n";

// A scene with its own "persp" camera, no bounding box, a mesh without texture coordinates, and
// actions listed out of id order after the playsound lines.
constexpr const char* kScenePerspCamera =
    "time: 1 20\nplaysound: a.wav\nplaysound: b.wav\nanimation-set\n"
    " anim two 5 9 0 persp anim2 x two.wav\n anim one 1 4 0 persp anim1 x one.wav\n"
    "camera persp\n vfov 45\n translateZ: 2 1 -8 20 -12 0 0 0 0 0 0 0 0\n"
    "mesh plain World\n v 0 0 0\n v 1 0 0\n v 0 1 0\n f 1 2 3\n"
    " rotateX: 2 1 -3.1415927 20 3.1415927 0 0 0 0 0 0 0 0\n";

TEST(SceneWriter, ReadingWhatItWritesGivesTheSceneItWasGiven) {
  struct Source {
    const char* name;
    const char* text;
  };
  // Two sources in two storages make four runs, each labelled by SCOPED_TRACE.
  const Source sources[] = {{"full scene", kFullScene}, {"own persp camera", kScenePerspCamera}};
  for (const Source& source : sources) {
    for (const SceneStorage storage : {SceneStorage::Plain, SceneStorage::Scrambled}) {
      SCOPED_TRACE(std::string(source.name) +
                   (storage == SceneStorage::Plain ? ", plain" : ", scrambled"));
      SceneFixture first;
      // ASSERT returns from the whole test function, so a failure in one run skips the runs after
      // it.
      ASSERT_TRUE(first.Load(source.text));
      const SceneWriteResult written = WriteScene(first.model, DescriptionOf(first), storage);
      ASSERT_TRUE(written.ok()) << written.error;
      SceneFixture second;
      ASSERT_TRUE(second.Load(written.text, FileNameFor(storage)));
      ExpectSameSettings(first, second);
      // Both models came from the reader, so the fields the reader rebuilds are compared too. The
      // code-built test passes Skip instead.
      ExpectSameModel(first.model, second.model, RebuiltFields::Compare);
      // What was read back writes as the same text: nothing drifts from one save to the next.
      EXPECT_EQ(WriteScene(second.model, DescriptionOf(second), storage).text, written.text);
    }
  }
}

// [SECTION] A model built in code

std::unique_ptr<ANIM> Curve(std::vector<std::pair<double, double>> keys) {
  // One entry per key, in the order given. Out-angles are 0, 15, 30… so a curve has tangents that
  // are not all zero and must be written and read back. In-angles stay as the ANIM constructor
  // sets them; the refusal test clears them to get arrays of different lengths.
  auto curve = std::make_unique<ANIM>(static_cast<int>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    curve->keyTimes[i] = keys[i].first;
    curve->keyValues[i] = keys[i].second;
    curve->outAngles[i] = 15.0 * static_cast<double>(i);
  }
  return curve;
}

// Puts the same point in both position fields with w = 1, as for an untransformed mesh. Influences
// pair a joint index with a weight.
VERTEX Point(double x, double y, double z, std::vector<Influence> influences = {}) {
  const Vector4 point{x, y, z, 1.0};
  return VERTEX{point, point, std::move(influences)};
}

// Appends a default record and names it. The returned reference stays valid after later appends
// because each record lives behind its own unique_ptr.
template <typename Record>
Record& Add(std::vector<std::unique_ptr<Record>>& list, std::string name) {
  list.push_back(std::make_unique<Record>());
  list.back()->name = std::move(name);
  return *list.back();
}

// What a tool would build: round angles, a translated mesh, weights for several joint sets,
// actions whose sound slots the reader is to number.
void BuildCharacter(CharacterModel& model) {
  // Joint indices follow the order of Add: root is 0 and arm is 1, so arm.parent = 0 names root,
  // which comes before it. Index 0 of rotationLimits is the one written as "limit-rotate-min-x:".
  JOINT& root = Add(model.joints, "root");
  root.rotateY = Curve({{0, 90}, {10, -45}});
  root.rotationLimits = {-90, 90, 0, 0, -45, 180};
  root.translation = {0, 1, 0, 1};
  JOINT& arm = Add(model.joints, "arm");
  arm.parent = 0;
  arm.scaleZ = Curve({{0, 1}, {5, 2}});

  MESH& body = Add(model.meshes, "body");
  // Each vertex has its own influence list. The second lists two joints at 0.5 each, the third
  // names joint 1 before joint 0, and the last has a single weight of 0.125 that does not sum to
  // 1.
  body.positions = {Point(0, 0, 0, {{0, 1.0}}), Point(1, 0, 0, {{0, 0.5}, {1, 0.5}}),
                    Point(0, 1, 0, {{1, 0.25}, {0, 0.75}}), Point(1, 1, 0, {{0, 0.125}})};
  body.normals = {Point(0, 0, 1)};
  body.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // The first triple of each face holds position indices, which the refusal test pushes past the
  // four positions. A -1 marks a corner with no index, so the second face has no entry in its
  // second triple and only its middle corner has one in the third.
  body.faces = {{{0, 1, 2}, {0, 1, 2}, {0, 0, 0}}, {{1, 3, 2}, {-1, -1, -1}, {-1, 0, -1}}};
  body.translateX = Curve({{0, 2}, {10, 4}});
  body.translateY = Curve({{1, 0.1}});
  body.rotateZ = Curve({{0, 30}, {20, -60}});
  body.textureName = "skin.tga";
  // Alpha stays 1; a mesh colour alpha of 0.5 is among the refusals.
  body.color = {0.5f, 0.25f, 0.125f, 1.0f};
  body.opacity = Curve({{0, 1}, {10, 0.5}});
  MESH& blink = Add(model.meshes, "blink");
  // Index 0 is body, which precedes blink; a parent at a later index is refused.
  blink.parent = 0;
  blink.positions = {Point(0, 0, 0.1), Point(1, 0, 0.1), Point(0, 1, 0.1), Point(1, 1, 0.1)};
  blink.uvs = body.uvs;
  // Target index 1 is blink. One weight curve is pushed for the one target.
  body.blendTargets = {1};
  body.blendWeights.push_back(Curve({{0, 0}, {10, 1}}));
  body.blendEnvelope = Curve({{1, 1}});

  CAMERA& camera = Add(model.cameras, "persp");
  camera.translateZ = Curve({{1, -10}});
  camera.rotateX = Curve({{1, 10}});
  LIGHT& light = Add(model.lights, "sun");
  light.kind = DirectionalLight;
  // A light's alpha of 0 is accepted, since the unspoilt model must write before any refusal case
  // spoils it.
  light.color = {1.0f, 0.9f, 0.8f, 0.0f};
  light.intensity = 1.5;
  auto& texture = Add(model.textures, "skin.tga");
  texture.width = 2;
  texture.height = 1;
  // Two pixels for a 2 x 1 texture; dropping one gives the "2 x 1 with 1 pixels" refusal.
  texture.pixels = {0xFF0000FFu, 0x80FFFFFFu};

  // A single-select category whose one item, "eyes", is selected and shows the blink mesh.
  auto costume = std::make_unique<EquipmentCategory>("costume");
  costume->selectMode = EquipmentCategory::kSelectSingle;
  costume->selected = {"eyes"};
  auto eyes = std::make_unique<EquipmentItem>("eyes");
  eyes->meshNames = {"blink"};
  costume->AddChild(std::move(eyes));
  model.SetEquipmentRoot(std::move(costume));
}

TEST(SceneWriter, ModelBuiltInCodeReadsBackAsBuilt) {
  CharacterModel model;
  BuildCharacter(model);
  ActionTable actions;
  // A slot of -1 leaves the sound's slot for the reader to number. Action 4 plays "wave.wav" over
  // frames 1–20, and action 2 has an empty sound over frames 21–30.
  actions[4] = {4, "wave", "persp", "wave.wav", -1, 1, 20, {}};
  actions[2] = {2, "idle", "persp", "", -1, 21, 30, {}};
  SceneDescription description;
  description.firstFrame = 0;
  description.lastFrame = 30;
  description.soundList = {"chime.wav"};
  description.actions = &actions;

  const SceneWriteResult written = WriteScene(model, description, SceneStorage::Scrambled);
  ASSERT_TRUE(written.ok()) << written.error;
  SceneFixture scene;
  ASSERT_TRUE(scene.Load(written.text, "scene.glj"));
  // Skip, because this model never went through the reader, so the fields the reader rebuilds are
  // not set here.
  ExpectSameModel(model, scene.model, RebuiltFields::Skip);
  // Actions without a slot follow the list in id order.
  EXPECT_EQ(scene.soundList, (std::vector<std::string>{"chime.wav", "", "wave.wav"}));
  // Trace: the list starts with "chime.wav" at slot 0. Id 2 comes first in id order and takes slot
  // 1 with its empty sound. Id 4 takes slot 2 with "wave.wav".
  EXPECT_EQ(scene.actions[2].soundIndex, 1);
  EXPECT_EQ(scene.actions[4].soundIndex, 2);
  EXPECT_EQ(scene.actions[4].name, "wave");
  EXPECT_EQ(scene.options.lastFrame, 30);
  // Read back, the actions hold their slots, and the scene writes as the same text.
  SceneDescription again = description;
  // The read-back list and table now hold the numbered slots, so writing them again must not
  // renumber anything.
  again.soundList = scene.soundList;
  again.actions = &scene.actions;
  EXPECT_EQ(WriteScene(scene.model, again, SceneStorage::Scrambled).text, written.text);
}

// [SECTION] Refusals

// A model every refusal case spoils in one way.
struct Spoilable {
  // Each case builds a fresh instance, so one spoilt field cannot leak into the next case. The
  // description points at the member table, so the two move together.
  CharacterModel model;
  ActionTable actions;
  SceneDescription description;

  Spoilable() {
    BuildCharacter(model);
    actions[4] = {4, "wave", "persp", "wave.wav", -1, 1, 20, {}};
    description.lastFrame = 30;
    description.actions = &actions;
  }
  // Mesh 0 is the body, the mesh with faces, skin weights, curves and a texture.
  MESH& body() { return *model.meshes[0]; }
};

TEST(SceneWriter, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    std::function<void(Spoilable&)> spoil;
    // The parts must appear in this order in the error, each found at or after the previous one.
    std::vector<std::string> errorParts;  // the record, then the problem
  };
  const Case cases[] = {
      {"64-byte mesh name",
       [](Spoilable& s) { s.body().name = std::string(64, 'm'); },
       {"mesh 0 \"" + std::string(64, 'm') + "\"", "64 bytes long, more than the 63"}},
      {"mesh name with a space",
       [](Spoilable& s) { s.body().name = "left arm"; },
       {"mesh 0 \"left arm\"", "white space"}},
      {"empty joint name",
       [](Spoilable& s) { s.model.joints[1]->name.clear(); },
       {"joint 1", "is empty"}},
      {"128-byte camera name",
       [](Spoilable& s) { s.model.cameras[0]->name = std::string(128, 'c'); },
       {"camera 0", "128 bytes long, more than the 127"}},
      {"256-byte light name",
       [](Spoilable& s) { s.model.lights[0]->name = std::string(256, 'l'); },
       {"light 0", "more than the 255"}},
      {"texture name with a tab",
       [](Spoilable& s) { s.model.textures[0]->name = "skin\t.tga"; },
       {"texture 0", "white space"}},
      {"256-byte action name",
       [](Spoilable& s) { s.actions[4].name = std::string(256, 'a'); },
       {"action 4", "more than the 255"}},
      {"256-byte sound in a playsound line",
       [](Spoilable& s) { s.description.soundList = {std::string(256, 's')}; },
       {"sound slot 0", "more than the 255"}},
      {"1024-byte feed URL",
       [](Spoilable& s) { s.description.feedUrl = std::string(1024, 'u'); },
       {"the settings", "feed URL", "more than the 1023"}},
      {"open quote in an item name",
       [](Spoilable& s) { s.model.equipmentRoot()->children[0]->name = "say\"hello"; },
       {"equipment item \"say\"hello\"", "double quote"}},
      {"position that is not a number",
       [](Spoilable& s) { s.body().positions[2].rest.y = std::nan(""); },
       {"mesh 0 \"body\"", "\"v\" line", "not finite"}},
      {"infinite key value",
       [](Spoilable& s) {
         // The body's opacity curve is written as an "alphaGain:" line, which is what the error
         // names.
         s.body().opacity->keyValues[1] = std::numeric_limits<double>::infinity();
       },
       {"mesh 0 \"body\"", "\"alphaGain:\" line", "not finite"}},
      {"rotation limit that is not a number",
       [](Spoilable& s) { s.model.joints[0]->rotationLimits[0] = std::nan(""); },
       {"joint 0 \"root\"", "limit-rotate-min-x:", "not finite"}},
      {"rotation no radian value reads back as",
       [](Spoilable& s) { s.model.joints[0]->rotateY->keyValues[1] = 1.0; },
       {"joint 0 \"root\"", "\"rotateY:\" curve's key 1", "0.9999999403953552 can be stored"}},
      {"mesh named BBX that is no bounding box",
       [](Spoilable& s) { s.body().name = "BBX"; },
       {"mesh 0 \"BBX\"", "named BBX"}},
      {"bounding box under another name",
       [](Spoilable& s) { s.body().isBoundingBox = true; },
       {"mesh 0 \"body\"", "named BBX"}},
      {"mesh hidden by equipment",
       [](Spoilable& s) { s.body().visible = false; },
       {"mesh 0 \"body\"", "is hidden"}},
      {"parent after its child",
       [](Spoilable& s) { s.body().parent = 1; },
       {"mesh 0 \"body\"", "does not come before it"}},
      {"parent shadowed by a namesake",
       [](Spoilable& s) { Add(s.model.meshes, "body").parent = 0; },
       {"mesh 2 \"body\"", "hidden by a later node"}},
      {"scale curve on a mesh",
       [](Spoilable& s) {
         // Meshes carry no scale curve in the format, so any one key is enough to be refused.
         s.body().scaleX = Curve({{0, 1}});
       },
       {"mesh 0 \"body\"", "scale curve"}},
      {"colour alpha",
       [](Spoilable& s) { s.body().color[3] = 0.5f; },
       {"mesh 0 \"body\"", "color alpha 0.5"}},
      {"light with a parent",
       [](Spoilable& s) { s.model.lights[0]->parent = 0; },
       {"light 0 \"sun\"", "has a parent"}},
      {"texture short of pixels",
       [](Spoilable& s) { s.model.textures[0]->pixels.pop_back(); },
       {"texture 0 \"skin.tga\"", "2 x 1 with 1 pixels"}},
      {"window the reader ignores",
       [](Spoilable& s) {
         // A zero width, even with a nonzero height, is a size the reader ignores.
         s.description.windowSize = WindowSize{0, 320};
       },
       {"the settings", "window size 0 x 320"}},
      {"action whose slot holds another sound",
       [](Spoilable& s) {
         s.description.soundList = {"other.wav"};
         // Slot 0 already holds "other.wav" while the action's sound is "wave.wav", so the slot
         // and the sound disagree.
         s.actions[4].soundIndex = 0;
       },
       {"action table entry 4 \"wave\"", "slot 0 holds \"other.wav\""}},
      {"action filed under another id",
       [](Spoilable& s) { s.actions[4].id = 5; },
       {"action table entry 4", "holds id 5"}},
      {"face corner past the positions",
       [](Spoilable& s) { s.body().faces[0].positionIndices[1] = 4; },
       {"mesh 0 \"body\"", "face 0 corner 1"}},
      {"weight on a joint hidden by a namesake",
       [](Spoilable& s) {
         // A second "root" becomes joint 2. The weight pointing at it cannot be written by name,
         // because the name resolves to the first root.
         Add(s.model.joints, "root");
         s.body().positions[0].influences[0].joint = 2;
       },
       {"mesh 0 \"body\"", "skin joint \"root\" is not the first of its name"}},
      {"position lost beside a large translation",
       [](Spoilable& s) {
         s.body().translateZ = Curve({{0, 1e6}});
         // A z of 1e-10 next to a translation of 1e6 cannot be written in a form that reads back
         // as the same position.
         s.body().positions[0].rest.z = 1e-10;
       },
       {"mesh 0 \"body\"", "position 0 cannot be written"}},
      {"curve arrays of different lengths",
       [](Spoilable& s) { s.model.cameras[0]->translateZ->inAngles.clear(); },
       {"camera 0 \"persp\"", "\"translateZ:\" curve has key arrays of different lengths"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spoilable scene;
    // Proves the unspoilt model writes, so the failure that follows comes from the spoil alone.
    ASSERT_TRUE(WriteScene(scene.model, scene.description, SceneStorage::Plain).ok());
    c.spoil(scene);
    const SceneWriteResult result = WriteScene(scene.model, scene.description, SceneStorage::Plain);
    EXPECT_FALSE(result.ok());
    // A refused write yields no partial text.
    EXPECT_TRUE(result.text.empty());
    std::size_t at = 0;
    for (const std::string& part : c.errorParts) {
      // Searching from the previous match keeps the parts in order without needing them to be
      // adjacent.
      at = result.error.find(part, at);
      ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in: " << result.error;
    }
  }
}

TEST(SceneWriter, RefusesEquipmentNestedDeeperThanTheReaderTakes) {
  // The deepest nesting allowed must round-trip, and one level more must be refused.
  for (const int depth :
       {EquipmentSectionReader::kMaxCategoryDepth, EquipmentSectionReader::kMaxCategoryDepth + 1}) {
    SCOPED_TRACE(depth);
    CharacterModel model;
    auto root = std::make_unique<EquipmentCategory>("root");
    // Tracks the innermost category through a raw pointer, because ownership passes to the parent
    // at each level.
    EquipmentCategory* innermost = root.get();
    for (int level = 1; level <= depth; ++level) {
      auto category = std::make_unique<EquipmentCategory>("level" + std::to_string(level));
      // Taken before the move, since ownership of the category passes to the parent.
      EquipmentCategory* next = category.get();
      innermost->AddChild(std::move(category));
      innermost = next;
    }
    // An item at the bottom gives the deepest category something to hold.
    innermost->AddChild(std::make_unique<EquipmentItem>("leaf"));
    model.SetEquipmentRoot(std::move(root));
    // An empty description, so only the equipment section decides whether the write succeeds.
    const SceneWriteResult result = WriteScene(model, {}, SceneStorage::Plain);
    if (depth <= EquipmentSectionReader::kMaxCategoryDepth) {
      ASSERT_TRUE(result.ok()) << result.error;
      SceneFixture scene;
      ASSERT_TRUE(scene.Load(result.text));
      // The equipment tree must come back at all before the trees are compared node by node.
      ASSERT_NE(scene.model.equipmentRoot(), nullptr);
      ExpectSameCategory(*model.equipmentRoot(), *scene.model.equipmentRoot(), RebuiltFields::Skip);
    } else {
      EXPECT_NE(result.error.find("equipment category \"level65\": is nested deeper"),
                std::string::npos)
          << result.error;
    }
  }
}

}  // namespace
