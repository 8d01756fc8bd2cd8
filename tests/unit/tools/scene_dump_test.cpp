/*
 * Tests DumpSceneFile, which reads a scene file and writes what it holds as JSON. Each test writes
 * its scene into the test's own folder, dumps it to a string stream and parses the output with
 * JsonText before looking at fields. Messages go into a second file named after the scene with
 * ".txt" appended. The baked flag of DumpOptions adds curves sampled frame by frame.
 */
#include "tools/nimbet_scene/scene_dump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/tools/json_text.h"
#include "tests/unit/tools/temporary_folder.h"

namespace {

// One of each section, with a NaN position to check how a number JSON cannot hold is written.
const char* const kScene =
    "time: 1 20\n"
    "windowsize: 300 400\n"
    "startupmode: 0 1\n"
    "randomAction: 5 12 3\n"
    "rss: http://127.0.0.1/feed.xml\n"
    "mesh BBX World\n"
    " v -1 0 -2\n"
    " v 1 2 2\n"
    "mesh body World\n"
    " v 1 2 3\n"
    " v nan 0 0\n"
    " vt 0.25 0.5\n"
    " f 1/1 2/1 1/1\n"
    " color 0.1 0.2 0.3\n"
    " translateX: 1 1 0 0 0 0 0\n"
    "joint root\n"
    "joint arm root\n"
    " rotateZ: 1 12 1.5708 0 0 0 0\n"
    "skincluster s\n"
    " target body\n"
    " joint 2 root arm\n"
    " weight 0 0.25 0.75\n"
    "texture-data 2 1 face\n"
    "16909060 4294967295\n"
    "texture-end\n"
    "animation-set\n"
    " anim idle 1 10 0 persp anim3 x idle.wav\n"
    "equipment-group-start costume\n"
    " select exclusive\n"
    " default red\n"
    " group red body\n"
    "equipment-group-end\n";

// A failed dump or parse is reported by the EXPECTs and gives an empty JsonValue, so the caller's
// lookups still run.
JsonValue Dump(const std::string& text, const std::string& messages = {}, bool baked = false) {
  const auto folder = TemporaryFolder();
  const std::string path = WriteFile(folder / "scene.txt", text);
  // The message file's name is the scene file's whole name plus ".txt".
  if (!messages.empty()) WriteFile(folder / "scene.txt.txt", messages);
  std::ostringstream out;
  std::string reason;
  EXPECT_TRUE(DumpSceneFile(path, DumpOptions{baked}, out, reason)) << reason;
  auto parsed = JsonText::Parse(out.str());
  EXPECT_TRUE(parsed) << out.str();
  return parsed.value_or(JsonValue{});
}

TEST(SceneDump, TopLevelKeys) {
  EXPECT_EQ(Dump(kScene).Keys(),
            (std::vector<std::string>{"settings", "meshes", "joints", "cameras", "lights",
                                      "textures", "textureNames", "actions", "equipment", "sounds",
                                      "currentCamera", "boundingBox", "centre"}));
}

TEST(SceneDump, SettingsAreWhatTheSettingLinesSet) {
  const JsonValue settings = Dump(kScene)["settings"];
  // "time: 1 20" sets the first and last frame.
  EXPECT_EQ(settings["firstFrame"].number, 1);
  EXPECT_EQ(settings["lastFrame"].number, 20);
  EXPECT_EQ(settings["windowWidth"].number, 300);
  EXPECT_EQ(settings["windowHeight"].number, 400);
  // "startupmode: 0 1" gives playing off and top_most on.
  EXPECT_FALSE(settings["playing"].boolean);
  EXPECT_TRUE(settings["top_most"].boolean);
  // From "randomAction: 5 12 3", the first number is randomMax and the last is randomJitter.
  EXPECT_EQ(settings["randomMax"].number, 5);
  EXPECT_EQ(settings["randomJitter"].number, 3);
  EXPECT_EQ(settings["talkIntervalLow"].number, 60);
  EXPECT_EQ(settings["feedUrl"].text, "http://127.0.0.1/feed.xml");
  // All 15 settings are written even though only some have lines in the scene.
  EXPECT_EQ(settings.Keys().size(), 15u);
}

TEST(SceneDump, MeshRecords) {
  const JsonValue scene = Dump(kScene);
  const JsonValue& body = scene["meshes"][1];
  EXPECT_EQ(body["name"].text, "body");
  EXPECT_EQ(body["parent"].number, -1);
  // Rest positions get a fourth component of 1.
  EXPECT_EQ(body["positions"][0]["rest"].Numbers(), (std::vector<double>{1, 2, 3, 1}));
  // The skin's "weight 0 0.25 0.75" gives vertex 0 an influence of 0.75 from joint 1, "arm".
  EXPECT_EQ(body["positions"][0]["influences"][1]["joint"].number, 1);
  EXPECT_EQ(body["positions"][0]["influences"][1]["weight"].number, 0.75);
  // The NaN read from "v nan 0 0" is written as JSON null.
  EXPECT_TRUE(body["positions"][1]["rest"][0].IsNull());  // NaN
  EXPECT_EQ(body["uvs"][0]["v"].number, 0.5);
  // File indices start at 1 and dumped ones at 0: "1/1 2/1 1/1" gives 0, 1, 0. A missing normal
  // index is -1.
  EXPECT_EQ(body["faces"][0]["positionIndices"].Numbers(), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(body["faces"][0]["normalIndices"].Numbers(), (std::vector<double>{-1, -1, -1}));
  // The colour is compared as a float because 0.1 kept in single precision differs from the double
  // 0.1.
  EXPECT_EQ(static_cast<float>(body["color"][0].number), 0.1f);
  // A colour line of three values leaves alpha at 1.
  EXPECT_EQ(body["color"][3].number, 1);
  EXPECT_TRUE(body["isBoundingBox"].kind == JsonValue::Kind::Bool &&
              !body["isBoundingBox"].boolean);
  // The mesh named BBX is the one marked as the bounding box.
  EXPECT_TRUE(scene["meshes"][0]["isBoundingBox"].boolean);
  for (const char* key : {"renderPositions", "renderNormals", "renderTexCoords"}) {
    EXPECT_FALSE(body.Has(key)) << key;  // working buffers are left out
  }
}

TEST(SceneDump, CurvesAreNullWhenAbsentAndBakedOnlyWhenAsked) {
  const JsonValue plain = Dump(kScene)["meshes"][1];
  // Every curve is written with its four arrays, here holding the single key at time 1.
  EXPECT_EQ(plain["translateX"]["keyTimes"].Numbers(), (std::vector<double>{1}));
  EXPECT_EQ(plain["translateX"].Keys(),
            (std::vector<std::string>{"keyTimes", "keyValues", "inAngles", "outAngles"}));
  for (const char* key : {"rotateX", "scaleZ", "visibility", "opacity", "blendEnvelope"}) {
    EXPECT_TRUE(plain.Has(key) && plain[key].IsNull()) << key;
  }
  const JsonValue baked = Dump(kScene, {}, true);
  EXPECT_EQ(baked["joints"][1]["rotateZ"]["baked"].items.size(), 21u);  // frames 0..20
  // The rotateZ key value 1.5708 comes out close to 90 degrees, carried in single precision.
  EXPECT_EQ(baked["joints"][1]["currentRotation"][2].number, 90.00020599365234);
}

TEST(SceneDump, JointsCamerasAndTextures) {
  const JsonValue scene = Dump(kScene);
  EXPECT_EQ(scene["joints"][1]["parent"].number, 0);
  EXPECT_EQ(scene["cameras"][0]["name"].text, "persp");  // added by the reader
  EXPECT_EQ(scene["currentCamera"].number, 0);
  const JsonValue& texture = scene["textures"][0];
  EXPECT_EQ(texture["name"].text, "face");
  EXPECT_EQ(texture["width"].number, 2);
  // A 2 × 1 texture has 2 pixels.
  EXPECT_EQ(texture["pixelCount"].number, 2);
  // FNV-1a 64 of the bytes 04 03 02 01 FF FF FF FF, worked out apart from the tool.
  EXPECT_EQ(texture["pixelChecksum"].text, "8a8e4b80f29e3ee1");
  EXPECT_EQ(scene["boundingBox"]["min"].Numbers(), (std::vector<double>{-1, 0, -2}));
  // The centre is the midpoint of the BBX box from (-1, 0, -2) to (1, 2, 2).
  EXPECT_EQ(scene["centre"].Numbers(), (std::vector<double>{0, 1, 0}));
}

TEST(SceneDump, ActionsWithMessagesEquipmentAndSounds) {
  // The first message belongs to action 3 and has 5 seconds and "*" for its hour. The second names
  // action 9, which the scene never defines.
  const JsonValue scene = Dump(kScene, "3 5 * \x82\xa0\\nx\n9 1 * for no action\n");
  ASSERT_EQ(scene["actions"].items.size(), 1u);  // only the defined entry of the table
  const JsonValue& action = scene["actions"][0];
  EXPECT_EQ(action["id"].number, 3);
  EXPECT_EQ(action["name"].text, "idle");
  EXPECT_EQ(action["sound"].text, "idle.wav");
  // soundIndex points into the "sounds" list checked below.
  EXPECT_EQ(action["soundIndex"].number, 0);
  EXPECT_EQ(action["lastFrame"].number, 10);
  EXPECT_EQ(action["messages"][0]["seconds"].number, 5);
  EXPECT_EQ(action["messages"][0]["hour"].number, -1);
  EXPECT_EQ(action["messages"][0]["text"].text, "\x82\xa0 \nx\n");  // the Shift-JIS bytes
  EXPECT_EQ(scene["sounds"][0].text, "idle.wav");
  const JsonValue& equipment = scene["equipment"];
  EXPECT_EQ(equipment["name"].text, "costume");
  // "select exclusive" is written as selectMode 2.
  EXPECT_EQ(equipment["selectMode"].number, 2);
  EXPECT_EQ(equipment["selected"][0].text, "red");
  EXPECT_EQ(equipment["children"][0]["name"].text, "red");
  EXPECT_EQ(equipment["children"][0]["meshNames"][0].text, "body");
}

TEST(SceneDump, EmptySceneHasNullsWhereNothingWasGiven) {
  // No bounding box mesh and no equipment group give nulls, while the lists stay empty arrays.
  const JsonValue scene = Dump("region: x\n");
  EXPECT_TRUE(scene["equipment"].IsNull());
  EXPECT_TRUE(scene["boundingBox"].IsNull());
  EXPECT_EQ(scene["actions"].kind, JsonValue::Kind::Array);
  EXPECT_TRUE(scene["actions"].items.empty());
  EXPECT_EQ(scene["meshes"].kind, JsonValue::Kind::Array);
}

TEST(SceneDump, UnreadableFileWritesNothing) {
  std::ostringstream out;
  std::string reason;
  // A missing file makes the call return false with a reason and leaves the stream untouched.
  EXPECT_FALSE(DumpSceneFile((TemporaryFolder() / "none.glj").string(), {}, out, reason));
  EXPECT_TRUE(out.str().empty());
  EXPECT_FALSE(reason.empty());
}

}  // namespace
