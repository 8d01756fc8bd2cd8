/*
 * Runs the scene reader end to end. Each test writes scene text through SceneFixture, which saves
 * it in a per-test temporary folder and calls LoadScene with a target wired to the fixture's
 * fields, then checks the model, action table, settings and captured callbacks. Scrambled turns
 * readable text into the stored form line by line, so scrambled and container files can be written
 * from plain text. Attribute lines begin with a space and belong to the node line above them. The
 * later sections feed huge counts and frame ranges to show that the bake budget bounds memory and
 * that refused curves are reported on stderr.
 */
#include "scene/scene_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "maths/angles.h"
#include "maths/curve.h"
#include "scene/bake_budget.h"
#include "scene/equipment.h"
#include "scene/line_scrambling.h"
#include "tests/unit/scene/scene_fixture.h"

namespace {

// Each line is scrambled without its newline, and the newline is added back plain, so the stored
// text keeps its line breaks; every input passed here ends with a newline.
std::string Scrambled(std::string text) {
  std::string stored;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    ScrambleLine(line.data(), line.size());
    stored += line + "\n";
    start = end + 1;
  }
  return stored;
}

// [SECTION] The file and its lines

TEST(SceneFileForm, ThirdByteAfterTheLastDotDecides) {
  struct Case {
    const char* path;
    bool scrambled;
    bool container;
  };
  // The third byte after the last dot decides: j marks a scrambled file and k a scrambled
  // container, while scene.gl has no third byte and is plain. In dir.x/pack.glk only the dot in
  // the file name counts.
  const Case cases[] = {{"data.glj", true, false}, {"dir.x/pack.glk", true, true},
                        {"scene.txt", false, false}, {"scene.gl", false, false},
                        {"abcj", true, false},  // no dot: the byte at index 3
                        {"ab", false, false}, {"a.b.glj", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SceneFileForm form = FormFromPath(c.path);
    EXPECT_EQ(form.scrambled, c.scrambled);
    EXPECT_EQ(form.container, c.container);
  }
}

TEST(LineScrambling, StoredBytesReadBackAsTheLine) {
  char stored[] = {'r', 'd', 'l', 'g'};
  UnscrambleLine(stored, 4);
  EXPECT_EQ(std::string(stored, 4), "mesh");
  char shortLine[] = {'@', 'A', 'B'};  // three bytes or fewer are only incremented
  UnscrambleLine(shortLine, 3);
  EXPECT_EQ(std::string(shortLine, 3), "ABC");
  // Scrambling followed by unscrambling gives back the line, for short and long lines alike.
  for (std::string line : {"texture-data 2 2 face", "v 1 2 3", "ab", "0123456789"}) {
    std::string copy = line;
    ScrambleLine(copy.data(), copy.size());
    UnscrambleLine(copy.data(), copy.size());
    EXPECT_EQ(copy, line);
  }
}

// A path that does not exist makes LoadScene return false, still turns the loading flag off
// through the callback, and leaves the model without meshes.
TEST(SceneReader, MissingFileIsReportedAndClearsLoading) {
  SceneFixture scene;
  SceneTarget target = scene.Target();
  EXPECT_FALSE(LoadScene((scene.Folder() / "none.glj").string(), target));
  EXPECT_FALSE(scene.loading);
  EXPECT_TRUE(scene.model.meshes.empty());
}

TEST(SceneReader, LineEndsAllGiveTheSameModel) {
  // A fresh fixture for each terminator keeps the three reads apart; LF, CRLF and a bare CR each
  // yield one mesh with two positions.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SceneFixture scene;
    const std::string e = end;
    ASSERT_TRUE(scene.Load("mesh body World" + e + " v 1 2 3" + e + " v 4 5 6" + e));
    ASSERT_EQ(scene.model.meshes.size(), 1u);
    EXPECT_EQ(scene.model.meshes[0]->positions.size(), 2u);
    EXPECT_FALSE(scene.loading);
  }
}

// Only terminated lines are read, so a final v line without a newline adds no position.
TEST(SceneReader, LastLineWithoutTerminatorIsNotRead) {
  SceneFixture unterminated;
  ASSERT_TRUE(unterminated.Load("mesh body World\n v 1 2 3"));
  EXPECT_TRUE(unterminated.model.meshes[0]->positions.empty());
  SceneFixture terminated;
  ASSERT_TRUE(terminated.Load("mesh body World\n v 1 2 3\n"));
  EXPECT_EQ(terminated.model.meshes[0]->positions.size(), 1u);
}

TEST(SceneReader, ScrambledFileReadsAsThePlainOne) {
  const std::string text = "time: 1 30\nmesh body World\n v 1 2 3\n color 0.5 0.25 1\n";
  SceneFixture plain;
  SceneFixture scrambled;
  ASSERT_TRUE(plain.Load(text, "scene.txt"));
  ASSERT_TRUE(scrambled.Load(Scrambled(text), "scene.glj"));
  EXPECT_EQ(scrambled.options.lastFrame, 30);
  EXPECT_EQ(scrambled.model.meshes[0]->positions[0].rest.y, 2.0);
  EXPECT_EQ(scrambled.model.meshes[0]->color, plain.model.meshes[0]->color);
}

// Two scrambled blocks sit around a plain FILE: line; reading a .glk file stops at that line, so
// the second mesh, tail, never appears.
TEST(SceneReader, ContainerStopsAtItsFirstFileLine) {
  const std::string text = Scrambled("mesh body World\n v 1 2 3\n") + "FILE: other.bin\n" +
                           Scrambled("mesh tail World\n");
  SceneFixture scene;
  ASSERT_TRUE(scene.Load(text, "pack.glk"));
  ASSERT_EQ(scene.model.meshes.size(), 1u);
  EXPECT_EQ(scene.model.meshes[0]->name, "body");
}

TEST(SceneReader, ProgressEveryThousandLines) {
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "region: x\n";
  SceneFixture scene;
  ASSERT_TRUE(scene.Load(text));
  EXPECT_EQ(scene.progress, (std::vector<std::int32_t>{40, 80}));
}

// [SECTION] Settings

TEST(SceneReader, SettingKeys) {
  SceneFixture scene;
  // time: 1 120.9 truncates the last frame to 120 and copies it to the behaviour range, and an
  // unknown key is skipped without failing the load. The fixture starts the view z at -200, so the
  // 0 checked below comes from the reader.
  ASSERT_TRUE(scene.Load(
      "time: 1 120.9\nwindowsize: 300 400\nstartupmode: 0 1\nregion: any\n"
      "randomAction: 5 12 3\nrandomMessage: 30 90\nrss: http://127.0.0.1:8000/feed.xml\n"
      "fullscreen: 1\nplaysound: chime.wav\nunknown: 7\n"));
  EXPECT_EQ(scene.options.firstFrame, 1);
  EXPECT_EQ(scene.options.lastFrame, 120);
  EXPECT_EQ(scene.behaviour.rangeLast, 120);
  EXPECT_EQ(scene.screen.windowWidth, 300);
  EXPECT_EQ(scene.screen.windowHeight, 400);
  EXPECT_FALSE(scene.options.playing);
  EXPECT_TRUE(scene.settings.top_most);
  EXPECT_EQ(scene.behaviour.randomMax, 5);
  EXPECT_EQ(scene.behaviour.randomTime, 12);
  EXPECT_EQ(scene.behaviour.randomJitter, 3);
  EXPECT_EQ(scene.behaviour.talkIntervalLow, 30);
  EXPECT_EQ(scene.behaviour.talkIntervalHigh, 90);
  EXPECT_EQ(scene.feedUrl, "http://127.0.0.1:8000/feed.xml");
  EXPECT_TRUE(scene.options.fullscreen);
  EXPECT_EQ(scene.soundList, (std::vector<std::string>{"chime.wav"}));
  EXPECT_EQ(scene.behaviour.frameTime, 1.0);
  EXPECT_EQ(scene.viewTranslation[2], 0.0f);
}

TEST(SceneReader, WindowSizeThatMakesNoWindowIsIgnored) {
  // Zero, negative and oversized sizes are each rejected whole, keeping 240 by 320, even where one
  // of the two numbers alone would be usable.
  for (const char* line : {"windowsize: 0 0\n", "windowsize: -5 100\n", "windowsize: 100000 10\n"}) {
    SceneFixture scene;
    ASSERT_TRUE(scene.Load(line));
    EXPECT_EQ(scene.screen.windowWidth, 240);
    EXPECT_EQ(scene.screen.windowHeight, 320);
  }
}

// [SECTION] Nodes

TEST(SceneReader, MeshAndJointParentsAreFoundAmongEarlierNodes) {
  SceneFixture scene;
  // Parents are looked up by name among nodes already read: head finds body at 0, while a name not
  // yet seen (nowhere, ghost), World, and a joint line with no parent all give -1.
  ASSERT_TRUE(scene.Load("mesh body World\nmesh head body\nmesh body World\nmesh hat body\n"
                         "mesh lost nowhere\njoint root\njoint spine root\njoint arm ghost\n"));
  const auto& meshes = scene.model.meshes;
  EXPECT_EQ(meshes[0]->parent, -1);
  EXPECT_EQ(meshes[1]->parent, 0);
  EXPECT_EQ(meshes[3]->parent, 2);  // the last mesh of that name
  EXPECT_EQ(meshes[4]->parent, -1);
  EXPECT_EQ(scene.model.joints[0]->parent, -1);
  EXPECT_EQ(scene.model.joints[1]->parent, 0);
  EXPECT_EQ(scene.model.joints[2]->parent, -1);
}

TEST(SceneReader, AttributeLinesNeedALeadingSpace) {
  SceneFixture scene;
  // The tab-led v line is not an attribute and ends the mesh's block, so the space-led line after
  // it is not added either.
  ASSERT_TRUE(scene.Load("mesh body World\n v 1 2 3\n\tv 4 5 6\n v 7 8 9\n"));
  EXPECT_EQ(scene.model.meshes[0]->positions.size(), 1u);
}

TEST(SceneReader, FaceGroups) {
  SceneFixture scene;
  // File indices count from 1 and are stored from 0, with -1 for a missing part. 4 gives position
  // 3 only, 4//6 gives position 3 and normal 5, and 5/7 gives position 4 and uv 6. In -1/0/x each
  // part less one gives -2 and -1, and x reads as 0 and so gives -1.
  ASSERT_TRUE(scene.Load("mesh m World\n f 1/1/1 2/2/2 3/3/3\n f 4 4//6 5/7 -1/0/x -2147483648\n"));
  const auto& faces = scene.model.meshes[0]->faces;
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].positionIndices, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(faces[0].uvIndices, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(faces[0].normalIndices, (std::vector<std::int32_t>{0, 1, 2}));
  // The lowest index wraps to the highest instead of overflowing; either names no position.
  EXPECT_EQ(faces[1].positionIndices, (std::vector<std::int32_t>{3, 3, 4, -2, 2147483647}));
  EXPECT_EQ(faces[1].uvIndices, (std::vector<std::int32_t>{-1, -1, 6, -1, -1}));
  EXPECT_EQ(faces[1].normalIndices, (std::vector<std::int32_t>{-1, 5, -1, -1, -1}));
}

TEST(SceneReader, MaterialLines) {
  SceneFixture scene;
  // Mesh a's texture turns its colour white, and the opacity keys are 1 minus the transparencyR
  // values 0.25 and 1. Mesh b names skin.tga again and then other.tga: the repeat reuses index 0
  // and adds no name, and the last texture line sets the index to 1.
  ASSERT_TRUE(scene.Load(
      "time: 0 10\nmesh a World\n color 0.5 0.5 0.5\n texture skin.tga\n specularColor 1 1 1\n"
      " cosinePower 12\n edgeLevel: 0.5\n doubleSided: 0\n tex-filter 0\n"
      " transparencyR: 2 1 0.25 5 1 0 0 0 0 0 0 0 0\n picking: wave\n"
      "mesh b World\n texture skin.tga\n texture other.tga\n"));
  const MESH& a = *scene.model.meshes[0];
  EXPECT_EQ(a.color, (ColorRGBA{1, 1, 1, 1}));  // a texture whitens the colour
  EXPECT_EQ(a.specularColor, (ColorRGBA{1, 1, 1, 1}));
  EXPECT_EQ(a.cosinePower, 12.0f);
  EXPECT_EQ(a.edgeLevel, 0.5);
  EXPECT_EQ(a.doubleSided, 0);
  EXPECT_EQ(a.texFilter, 0);
  EXPECT_EQ(a.opacity->keyValues, (std::vector<double>{0.75, 0.0}));
  EXPECT_EQ(a.opacity->baked.size(), 11u);  // baked at once over 0..10
  EXPECT_EQ(a.pickingName, "wave");
  EXPECT_FALSE(a.visible);
  EXPECT_EQ(a.textureIndex, 0);
  EXPECT_EQ(scene.model.meshes[1]->textureIndex, 1);
  EXPECT_EQ(scene.model.textureNames, (std::vector<std::string>{"skin.tga", "other.tga"}));
}

TEST(SceneReader, LightsKindsAndIntensity) {
  SceneFixture scene;
  // Intensity scales a colour already set, so sky's 1 0.5 0 becomes 2 1 0. Lamp sets its intensity
  // before its colour and keeps 1 0.5 0. An unknown kind such as spot reads as NoLight.
  ASSERT_TRUE(scene.Load("light ambient sky\n color 1 0.5 0\n intensity 2\n"
                         "light point lamp\n intensity 2\n color 1 0.5 0\n"
                         "light directional sun\nlight spot other\n"));
  const auto& lights = scene.model.lights;
  ASSERT_EQ(lights.size(), 4u);
  EXPECT_EQ(lights[0]->kind, AmbientLight);
  EXPECT_EQ(lights[0]->color, (ColorRGBA{2, 1, 0, 0}));
  EXPECT_EQ(lights[1]->name, "lamp");
  EXPECT_EQ(lights[1]->kind, PointLight);
  EXPECT_EQ(lights[1]->color, (ColorRGBA{1, 0.5f, 0, 0}));
  EXPECT_EQ(lights[2]->kind, DirectionalLight);
  EXPECT_EQ(lights[3]->kind, NoLight);
}

TEST(SceneReader, JointLimitsAndRotationCurvesInDegrees) {
  SceneFixture scene;
  // Limits and rotation keys are read in radians and stored in degrees at float precision:
  // 1.5707963 gives 89.99999237… and 1.5708 gives 90.0002…. The curve has one key, at frame 12,
  // yet its value at frame 1 is that key's value.
  ASSERT_TRUE(scene.Load("joint arm\n limit-rotate-max-x: 1.5707963\n translation 1 2 3\n"
                         " rotateZ: 1 12 1.5708 0 0 0 0\n"));
  const JOINT& joint = *scene.model.joints[0];
  EXPECT_EQ(joint.rotationLimits[1], 89.99999237060547);
  EXPECT_EQ(joint.translation.y, 2.0);
  EXPECT_EQ(joint.rotateZ->keyValues[0], 90.00020599365234);
  EXPECT_EQ(joint.currentRotation[2], 90.00020599365234);  // the curve at frame 1
}

TEST(SceneReader, SkinWeightsAndNormalsFollowTheirPositions) {
  SceneFixture scene;
  ASSERT_TRUE(scene.Load(
      "joint root\njoint arm root\nmesh body World\n"
      " v 0 0 0\n v 1 0 0\n v 2 0 0\n v 3 0 0\n v 4 0 0\n v 5 0 0\n vn 0 1 0\n"
      " f 6//1 1//1 2//1\n"
      "skincluster body_skin\n target body\n joint 2 arm nosuch\n weight 5 0.25 0.75\n"
      " weight 99 1 0\n weight -1 1 0\n"));
  const MESH& body = *scene.model.meshes[0];
  ASSERT_EQ(body.positions[5].influences.size(), 2u);
  EXPECT_EQ(body.positions[5].influences[0].joint, 1);
  EXPECT_EQ(body.positions[5].influences[0].weight, 0.25);
  EXPECT_EQ(body.positions[5].influences[1].joint, 0);  // an unknown name maps to joint 0
  EXPECT_EQ(body.positions[5].influences[1].weight, 0.75);
  // The normal of the last corner listed takes the influences of that corner's position.
  EXPECT_TRUE(body.normals[0].influences.empty());
  EXPECT_EQ(body.renderPositions.size(), 24u);
  EXPECT_EQ(body.uvs.size(), 6u);  // filled with (0, 0) per position
}

TEST(SceneReader, TextureDataRows) {
  SceneFixture scene;
  // Rows fill the 2 by 2 texture in order, and each number keeps its low 32 bits, so 4294967295
  // and -1 both become all ones. The third row lies past the height and is not stored. A 100000 by
  // 100000 size, or a negative width, leaves an empty texture of width 0.
  ASSERT_TRUE(scene.Load("texture-data 2 2 face\n0 4294967295\n-1 255\n7 8\ntexture-end\n"
                         "texture-data 100000 100000 huge\n1 2 3\ntexture-end\n"
                         "texture-data -3 4 negative\ntexture-end\n"));
  const auto& textures = scene.model.textures;
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[0]->pixels,
            (std::vector<std::uint32_t>{0x00000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x000000FFu}));
  EXPECT_EQ(scene.model.FindTexture("face"), 0);
  for (int i : {1, 2}) {
    EXPECT_TRUE(textures[i]->pixels.empty());
    EXPECT_EQ(textures[i]->width, 0);
  }
}

TEST(SceneReader, BlendShapeOnItsBaseMesh) {
  SceneFixture scene;
  // The blend block attaches to its base mesh, face. target 1 blink stores mesh index 1 and the
  // weight curve that follows it, while target 2 nosuch names no mesh and adds neither.
  ASSERT_TRUE(scene.Load("mesh face World\nmesh blink World\nblend eyes 1\n base face\n"
                         " envelope: 1 1 1 0 0 0 0\n target 1 blink\n weight: 1 1 0.5 0 0 0 0\n"
                         " target 2 nosuch\n"));
  const MESH& face = *scene.model.meshes[0];
  EXPECT_EQ(face.blendTargets, (std::vector<std::int32_t>{1}));
  ASSERT_EQ(face.blendWeights.size(), 1u);
  EXPECT_EQ(face.blendWeights[0]->keyValues[0], 0.5);
  ASSERT_TRUE(face.blendEnvelope);
}

// [SECTION] Bounding box and the default camera

TEST(SceneReader, DefaultCameraFramesTheBoundingBox) {
  SceneFixture scene;
  // Only the mesh named BBX sets the box. It is hidden and flagged, and body's far vertex does not
  // move the box, whose centre is the midpoint (0, 1, 0). With no camera in the file, a persp
  // camera is made at index 0 and placed at y 1, with its translation left unbaked.
  ASSERT_TRUE(scene.Load("mesh BBX World\n v -1 0 -2\n v 1 2 2\nmesh body World\n v 50 50 50\n"));
  const CharacterModel& model = scene.model;
  EXPECT_FALSE(model.meshes[0]->visible);
  EXPECT_TRUE(model.meshes[0]->isBoundingBox);
  EXPECT_EQ(model.boundingBoxMin, (std::array<float, 3>{-1, 0, -2}));
  EXPECT_EQ(model.boundingBoxMax, (std::array<float, 3>{1, 2, 2}));
  EXPECT_EQ(model.centre, (std::array<float, 3>{0, 1, 0}));
  ASSERT_EQ(model.cameras.size(), 1u);
  const CAMERA& camera = *model.cameras[0];
  EXPECT_EQ(model.currentCamera, 0);
  EXPECT_EQ(camera.name, "persp");
  EXPECT_EQ(camera.vfov, 37.84000015258789);
  // z = centre z − depth / 2 − height / (2 tan(vfov / 2))
  EXPECT_NEAR(camera.translateZ->keyValues[0], 0.0 - 2.0 - 2.0 / (2.0 * std::tan(0.3302163)), 1e-4);
  EXPECT_EQ(camera.translateY->keyValues[0], 1.0);
  EXPECT_TRUE(camera.translateZ->baked.empty());
}

TEST(SceneReader, ExistingPerspCameraIsUsed) {
  SceneFixture scene;
  // Since a persp camera is present, no default camera is added; persp, the second camera, becomes
  // current, and color: sets its background.
  ASSERT_TRUE(scene.Load("camera side\n vfov 30\ncamera persp\n color: 0.1 0.2 0.3\n"));
  EXPECT_EQ(scene.model.cameras.size(), 2u);
  EXPECT_EQ(scene.model.currentCamera, 1);
  EXPECT_EQ(scene.model.cameras[1]->backgroundColor, (std::array<double, 3>{0.1, 0.2, 0.3}));
}

TEST(SceneReader, NumbersThatAreNotFiniteLeaveTheBoxAndCameraFinite) {
  SceneFixture scene;
  // NaN, infinity and 1e39, which lies past the float range, must not reach the box or the camera
  // distance.
  ASSERT_TRUE(scene.Load("mesh BBX World\n v nan 1 1\n v inf 2 2\n v 1e39 -1e39 0\n v 0 0 0\n"));
  for (float value : scene.model.boundingBoxMin) EXPECT_TRUE(std::isfinite(value));
  EXPECT_TRUE(std::isfinite(scene.model.cameras[0]->translateZ->keyValues[0]));
}

TEST(SceneReader, MeshesMoveToTheirTranslationAtFrameOne) {
  SceneFixture scene;
  // One key at frame 0 with value 2 gives the translation used at frame 1. The vertex at x 5 moves
  // to 3 in both rest and current, and y is untouched.
  ASSERT_TRUE(scene.Load("time: 0 10\nmesh m World\n v 5 5 5\n translateX: 1 0 2 0 0 0 0\n"));
  const VERTEX& vertex = scene.model.meshes[0]->positions[0];
  EXPECT_EQ(vertex.rest.x, 3.0);
  EXPECT_EQ(vertex.current.x, 3.0);
  EXPECT_EQ(vertex.rest.y, 5.0);
}

// [SECTION] Actions and message files

TEST(SceneReader, ActionLinesFillTheTableById) {
  SceneFixture scene;
  // The cases show the id read from the fifth byte of the action field on: anim0 is 0, anim7 is 7
  // and 1234567 is 567. xxxx1000 stores nothing and adds no sound. A second anim7 line replaces
  // wave in slot 7, and its sound index 3 points at again.wav.
  ASSERT_TRUE(scene.Load("animation-set\n"
                         " anim idle 1 60 0 persp anim0 x idle.wav\n"
                         " anim wave 61 90 0 side anim7 x wave.wav\n"
                         " anim big 1 2 0 persp 1234567 x big.wav\n"
                         " anim none 1 2 0 persp xxxx1000 x none.wav\n"
                         " anim again 91 99 0 persp anim7 x again.wav\n"));
  const ActionRecord& seven = scene.actions[7];
  EXPECT_EQ(seven.id, 7);
  EXPECT_EQ(seven.name, "again");
  EXPECT_EQ(seven.firstFrame, 91);
  EXPECT_EQ(seven.soundIndex, 3);
  EXPECT_EQ(scene.actions[567].name, "big");
  EXPECT_EQ(scene.actions[0].camera, "persp");
  EXPECT_EQ(scene.soundList,
            (std::vector<std::string>{"idle.wav", "wave.wav", "big.wav", "again.wav"}));
}

TEST(SceneReader, MessageFileAttachesMessagesToActions) {
  SceneFixture scene;
  // The message file is the scene path plus .txt. Lines starting with # are skipped, a * in the
  // third field stores -1, a \n escape becomes a space and a line break, and empty text becomes a
  // bare newline. Lines led by - set the pending message, and the last one wins with 6 seconds.
  // Ids 3 and 1234 match no action and are reported through the error callback.
  std::ofstream(scene.Folder() / "scene.txt.txt", std::ios::binary)
      << "# comment\n5 8 * hello\\nthere\r\n5 3 13 good afternoon\n- 4 * first\n- 6 * welcome\n"
         "3 1 * nobody\n1234 1 * nobody either\n5 2 *\n";
  ASSERT_TRUE(scene.Load("animation-set\n anim wave 1 2 0 persp anim5 x w.wav\n"));
  const auto& messages = scene.actions[5].messages;
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], (MessageRecord{8, -1, "hello \nthere\n"}));
  EXPECT_EQ(messages[1], (MessageRecord{3, 13, "good afternoon\n"}));
  EXPECT_EQ(messages[2], (MessageRecord{2, -1, "\n"}));
  EXPECT_EQ(scene.pendingMessage, "welcome\n");
  EXPECT_EQ(scene.pendingMessageSeconds, 6);
  ASSERT_EQ(scene.messageErrors.size(), 2u);
  EXPECT_NE(scene.messageErrors[0].find("id=3"), std::string::npos);
  EXPECT_NE(scene.messageErrors[1].find("id=1234"), std::string::npos);
}

// [SECTION] Equipment

TEST(SceneReader, EquipmentGroupSetsMeshVisibility) {
  SceneFixture scene;
  // costume is exclusive with red as its default, so ApplyEquipment shows hatRed and hides
  // hatBlue. body is in no group and stays visible.
  ASSERT_TRUE(scene.Load("mesh hatRed World\nmesh hatBlue World\nmesh body World\n"
                         "equipment-group-start costume\n select exclusive\n default red\n"
                         " group red hatRed\n group blue hatBlue\nequipment-group-end\n"));
  ASSERT_NE(scene.model.equipmentRoot(), nullptr);
  scene.model.ApplyEquipment();
  EXPECT_TRUE(scene.model.meshes[0]->visible);
  EXPECT_FALSE(scene.model.meshes[1]->visible);
  EXPECT_TRUE(scene.model.meshes[2]->visible);
}

// [SECTION] Hostile input

TEST(SceneReader, HugeCountsAllocateNothingLarge) {
  SceneFixture scene;
  // A key count of 2000000000 backed by only two numbers keeps a handful of keys. colorR's table
  // for frames 0 to 2000000000 would pass the budget.
  ASSERT_TRUE(scene.Load("time: 0 2000000000\njoint j\n rotateX: 2000000000 1 2\n"
                         "skincluster s\n joint 2000000000 j\nmesh m World\n"
                         " colorR: 3 0 0 -2000000000 1 2000000000 1\n"));
  EXPECT_LE(scene.model.joints[0]->rotateX->keyTimes.size(), 8u);
  // Beyond the memory budget a curve stays unbaked and is evaluated from its keys.
  EXPECT_TRUE(scene.model.meshes[0]->colorR->baked.empty());
}

// [SECTION] Bake budget

constexpr std::int32_t kLongAnimationLastFrame = 10000;
constexpr int kLargeCharacterJoints = 100;
constexpr const char* kChannelKeys[] = {"translateX:", "translateY:", "translateZ:",
                                        "rotateX:",    "rotateY:",    "rotateZ:",
                                        "scaleX:",     "scaleY:",     "scaleZ:"};

TEST(BakeBudget, HoldsALargeCharacterWithRoomForAsManyMeshCurves) {
  // Each Take(n) claims n + 1 samples, for frames 0 to n. Here that is 1900 curves of 10001
  // samples, 19001900 samples in all, and every one must be granted.
  BakeBudget budget;
  // Every channel of 100 joints, then 100 meshes' translation, six material curves and envelope.
  const int curves = kLargeCharacterJoints * 9 + 100 * (3 + 6 + 1);
  for (int curve = 0; curve < curves; ++curve) {
    ASSERT_TRUE(budget.Take(kLongAnimationLastFrame)) << "curve " << curve;
  }
}

TEST(BakeBudget, FillsToTheLastSampleAndARefusedCurveTakesNothing) {
  constexpr auto kHalf = static_cast<std::int32_t>(kBakeBudgetSamples / 2);
  BakeBudget budget;
  EXPECT_TRUE(budget.Take(kHalf - 1));   // frames 0..kHalf-1: half the samples
  EXPECT_FALSE(budget.Take(kHalf));      // one sample more than the half that is left
  EXPECT_TRUE(budget.Take(kHalf - 2));   // all but one of what is left
  EXPECT_TRUE(budget.Take(0));           // the last sample
  EXPECT_FALSE(budget.Take(0));
}

// 100 joints, every one with all nine channel curves, over 10 000 frames.
std::string LargeCharacter() {
  // Each channel gets one key, so the reader builds 900 curves, and each asks the budget for 10001
  // samples.
  std::string text = "time: 0 " + std::to_string(kLongAnimationLastFrame) + "\n";
  for (int joint = 0; joint < kLargeCharacterJoints; ++joint) {
    text += "joint j" + std::to_string(joint) + "\n";
    for (const char* key : kChannelKeys) text += std::string(" ") + key + " 1 1 0.5 0 0 0 0\n";
  }
  return text;
}

TEST(SceneReader, ALargeCharacterIsBakedWhole) {
  SceneFixture scene;
  // Stderr is captured so the test can require that no curve was reported as unbaked.
  testing::internal::CaptureStderr();
  const bool loaded = scene.Load(LargeCharacter());
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(errors, "");
  ASSERT_EQ(scene.model.joints.size(), static_cast<std::size_t>(kLargeCharacterJoints));
  // Six of the nine channels are checked on each joint; each must exist and be baked for every
  // frame from 0 to 10000.
  for (const auto& joint : scene.model.joints) {
    for (const ANIM* curve : {joint->translateX.get(), joint->translateY.get(),
                              joint->translateZ.get(), joint->rotateX.get(), joint->rotateY.get(),
                              joint->rotateZ.get()}) {
      ASSERT_NE(curve, nullptr);
      EXPECT_EQ(curve->baked.size(), static_cast<std::size_t>(kLongAnimationLastFrame) + 1);
    }
  }
}

TEST(SceneReader, CurvesPastTheBakeBudgetAreReportedAndEvaluatedFromTheirKeys) {
  SceneFixture scene;
  const std::string pastTheBudget = std::to_string(kBakeBudgetSamples);  // one frame too many
  testing::internal::CaptureStderr();
  // With the last frame equal to the budget, one table needs one sample more than the whole
  // budget, so neither curve is baked. The per-curve line names only body's colorR, while the
  // closing line counts it and the joint's rotateX.
  const bool loaded = scene.Load("time: 0 " + pastTheBudget +
                                 "\njoint hip\n rotateX: 2 0 0 10 1 0 0 0 0 0 0 0 0\n"
                                 "mesh body World\n colorR: 1 0 0.25 0 0 0 0\n");
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(errors,
            "Scene: colorR: of mesh \"body\" is not baked: a table for frames 0 to " +
                pastTheBudget +
                " does not fit in what is left of the 33554432 samples (256 MiB) that a scene's "
                "baked curves may hold; it and every other curve past that limit are evaluated "
                "from their keys\n"
                "Scene: 2 curves in all are not baked\n");
  const ANIM& rotateX = *scene.model.joints[0]->rotateX;
  EXPECT_TRUE(rotateX.baked.empty());
  // rotateX has keys of 0 at frame 0 and 1 radian at frame 10, so evaluating its keys at frame 5
  // gives half a radian in degrees.
  EXPECT_NEAR(EvaluateCurve(rotateX, 5), RadiansToDegrees(1.0) / 2, 1e-9);
}

TEST(SceneReader, LongTokensAreCutAtTheirLimits) {
  SceneFixture scene;
  const std::string longName(300, 'n');
  ASSERT_TRUE(scene.Load("mesh " + longName + " World\nlight point " + longName + "\n"));
  // The same 300-byte name is cut to 63 bytes for a mesh and to 255 for a light.
  EXPECT_EQ(scene.model.meshes[0]->name.size(), 63u);
  EXPECT_EQ(scene.model.lights[0]->name.size(), 255u);
}

}  // namespace
