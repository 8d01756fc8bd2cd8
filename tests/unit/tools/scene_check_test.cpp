/*
 * Tests CheckScene, which reads a scene file and its optional message file and reports findings as
 * a line number and a tag. Most cases sit in one table of small scenes, each with the sorted
 * findings it must give. Findings builds the SceneCheckInput and flattens the result into "LINE
 * tag" strings, with "txt:" in front for findings in the message file. The whole table is run
 * again with CR LF and with CR line ends, and again on the stored form made by PackScene; every
 * run must give the same findings. Further tests cover the cap on listed findings, a container
 * that ends at its FILE line, and lines built to make checking costly.
 */
#include "tools/nimbet_scene/scene_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/nimbet_scene/line_packing.h"

namespace {

// Files that exist beside the scene in every case.
const std::set<std::string> kFilesBeside = {"chime.wav", "idle.wav", "song.mp3", "wave.mp3",
                                            "skin.bmp"};

// "LINE kind" for the scene, "txt:LINE kind" for its message file, sorted.
std::vector<std::string> Findings(const std::string& scene, SceneFileForm form = {},
                                  const std::string& messages = {}) {
  // The scene is always called "scene", so any finding whose file differs from that belongs to the
  // message file.
  SceneCheckInput input;
  input.sceneName = "scene";
  input.sceneBytes = scene;
  input.form = form;
  input.messageName = "scene.txt";
  // An empty messages argument leaves messageBytes unset, so the check runs with no message file
  // at all.
  if (!messages.empty()) input.messageBytes = messages;
  // Existence of sound and texture files is answered from kFilesBeside, so no file on disk is
  // consulted.
  input.existsBesideScene = [](const std::string& name) { return kFilesBeside.contains(name); };
  const SceneCheckResult result = CheckScene(input);
  std::vector<std::string> found;
  for (const Finding& finding : result.findings) {
    // Every finding must also carry a readable message, not just a tag.
    EXPECT_FALSE(finding.message.empty());
    found.push_back((finding.file == "scene" ? "" : "txt:") + std::to_string(finding.line) + " " +
                    finding.tag);
  }
  // Sorting is by string, not by number, so "10 skin-sum" comes before "6 skin-joint". The
  // expected lists in kCases are written in that order.
  std::sort(found.begin(), found.end());
  return found;
}

// The array size N keeps any embedded NUL byte that a std::string built from a char pointer would
// stop at. For example, "a\0b" has N = 4, which gives 3 bytes once the final terminator is
// dropped.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string NestedCategories(int depth) {
  std::string text = "equipment-group-start c\n";
  for (int i = 0; i < depth; ++i) text += " category-start c" + std::to_string(i) + "\n";
  text += " group x\n";
  for (int i = 0; i < depth; ++i) text += " category-end\n";
  return text + "equipment-group-end\n";
}

// A scene that must give no findings while using every kind of section and setting. Its sounds and
// textures are among kFilesBeside, or the texture is defined in the file. The cases expect
// "wave.wav" to pass because "wave.mp3" exists, and the texture "face" to pass even though its
// texture-data comes later.
const std::string kCleanScene =
    "time: 0 30\n"
    "windowsize: 240 320\n"
    "playsound: chime.wav\n"
    "mesh BBX World\n"
    " v -1 -1 -1\n"
    " v 1 1 1\n"
    "mesh body World\n"
    " v 0 0 0\n"
    " v 1 0 0\n"
    " v 0 1 0\n"
    " vt 0 0\n"
    " vn 0 0 1\n"
    " f 1/1/1 2/1/1 3/1/1\n"
    " texture face\n"
    " colorR: 1 0 1 0 0 0 0\n"
    "\n"
    "mesh hat body\n"
    " v 0 0 0\n"
    "joint root\n"
    "joint arm root\n"
    " translation 1 0 0\n"
    " rotateZ: 2 0 0 10 1 0 0 0 0 0 0 0 0\n"
    " scaleX: 1 0 1 0 0 0 0\n"
    "skincluster body_skin\n"
    " target body\n"
    " joint 2 root arm\n"
    " weight 0 0.25 0.75\n"
    " weight 2 1 0\n"
    "blend smile 1\n"
    " base body\n"
    " envelope: 1 1 1 0 0 0 0\n"
    " target 1 hat\n"
    " weight: 1 1 0.5 0 0 0 0\n"
    "camera side\n"
    " vfov 30\n"
    " color: 0.1 0.2 0.3\n"
    "light point lamp\n"
    " intensity 2\n"
    "texture-data 2 1 face\n"
    "0 4294967295\n"
    "texture-end\n"
    "animation-set\n"
    " anim idle 1 10 0 persp anim0 x idle.wav\n"
    " anim wave 11 20 0 side anim1 x wave.wav\n"
    "equipment-group-start costume\n"
    " select exclusive\n"
    " default red\n"
    " group red hat\n"
    " category-start more\n"
    " group blue body\n"
    " category-end\n"
    "equipment-group-end\n";

// A message text left empty means the case runs without a message file.
struct CheckCase {
  const char* name;
  std::string scene;
  std::vector<std::string> expected;  // sorted as Findings sorts
  std::string messages = {};
};

const CheckCase kCases[] = {
    {"clean scene", kCleanScene, {}, "0 3 * hello\n- 5 * welcome\n1 2 12 hi\n# note\n"},
    {"unknown setting", "timing: 1 2\n", {"1 unknown-key"}},
    {"unknown mesh attribute", "mesh m World\n vv 1 2 3\n", {"2 unknown-key"}},
    {"scale curves are for joints only",
     "mesh m World\n scaleX: 1 0 1 0 0 0 0\njoint j\n scaleX: 1 0 1 0 0 0 0\n",
     {"2 unknown-key"}},
    {"camera colour takes a colon", "camera c\n color 1 1 1\n color: 1 1 1\n", {"2 unknown-key"}},
    {"tab instead of a space", "mesh m World\n v 1 2 3\n\tv 4 5 6\n v 7 8 9\n", {"3 no-node"}},
    {"attribute line without indent", "mesh m World\nv 1 2 3\n", {"2 no-node"}},
    {"node interrupted by a setting",
     "mesh m World\n v 1 2 3\nregion: x\n v 4 5 6\n v 7 8 9\n",
     {"4 no-node"}},
    {"node interrupted by a blank line with a tab",
     "joint j\n translation 1 2 3\n\t\n jointOrientation 0 0 0\n",
     {"4 no-node"}},
    {"indented setting keeps the node", "mesh m World\n v 1 2 3\n region: x\n v 4 5 6\n", {}},
    {"attribute before any section", " v 1 2 3\n", {"1 no-section"}},
    {"attribute after a section's end",
     "texture-data 1 1 t\n1\ntexture-end\n v 1 2 3\n",
     {"4 no-section"}},
    {"blend lines before their base",
     "mesh m World\nblend b 1\n target 1 m\n base m\n target 1 m\n",
     {"3 no-node"}},
    {"blend meshes must come first",
     "mesh m World\nblend b 1\n base ghost\n weight: 1 1 0.5 0 0 0 0\n base m\n target 1 later\n"
     "mesh later World\n",
     {"3 blend-mesh", "4 no-node", "6 blend-mesh"}},
    {"parents must come first",
     "mesh head body\nmesh body World\njoint arm root\njoint root\njoint hand arm\n",
     {"1 missing-parent", "3 missing-parent"}},
    {"own parent", "mesh m m\njoint j j\n", {"1 self-parent", "2 self-parent"}},
    {"face indices against the whole mesh",
     "mesh m World\n v 0 0 0\n f 1 2 1\n v 1 1 1\n f 1/2 2//1 3\n f 0 1 2\n f 1//2 2//1 1\n"
     " vn 0 0 1\n",
     {"5 face-index", "6 face-index", "7 face-index"}},
    {"face indices at the ends of the integers",
     "mesh m World\n v 0 0 0\n f 1/-2147483648 1//2147483648 1\n f -2147483647 1 1\n",
     {"3 face-index", "3 face-index", "4 face-index"}},
    {"texture coordinates counted once given",
     "mesh m World\n v 0 0 0\n v 1 1 1\n vt 0 0\n f 1/1 2/2 1/1\n",
     {"5 face-index"}},
    {"skin weights",
     "joint root\nmesh m World\n v 0 0 0\nskincluster s\n target m\n joint 2 root ghost\n"
     " weight 0 0.5 0.5\n weight 1 1 0\n weight 0 0.5 0.5 0.25\n weight 0 0.5 0.4\n",
     {"10 skin-sum", "6 skin-joint", "8 skin-index", "9 skin-weights"}},
    {"skin joint count must match the names",
     "joint a\njoint b\nskincluster s\n joint 3 a b\n joint 1 a b\n",
     {"4 skin-joint", "5 skin-joint"}},
    {"skin target must be an earlier mesh",
     "skincluster s\n target ghost\n weight 0 1\nmesh ghost World\n",
     {"2 skin-target"}},
    {"skin cluster without a target line",
     "mesh m World\n v 0 0 0\njoint j\nskincluster s\n joint 1 j\n weight 0 1\n weight 0 1\n",
     {"6 skin-target"}},
    {"unindented joint line in a skin cluster",
     "joint j\nmesh m World\n v 0 0 0\nskincluster s\n target m\njoint 1 j\n weight 0 1\n",
     {"6 skin-joint", "7 unknown-key"}},
    {"more pixel values than pixels",
     "texture-data 2 1 t\n1 2\n3\ntexture-end\n",
     {"3 texture-rows"}},
    {"fewer pixel values than pixels",
     "texture-data 2 2 t\n1 2 3\ntexture-end\n",
     {"1 texture-rows"}},
    {"texture cut short by the end of the file", "texture-data 1 2 t\n1\n", {"1 texture-rows"}},
    {"refused texture size", "texture-data 0 4 t\n1\ntexture-end\n", {"1 texture-size"}},
    {"indented texture end is a row",
     "texture-data 1 1 t\n1\n texture-end\nmesh m World\n",
     {"3 number", "3 texture-rows"}},
    {"mesh name past its limit", "mesh " + std::string(64, 'n') + " World\n", {"1 token-limit"}},
    {"light name at its limit", "light point " + std::string(255, 'n') + "\n", {}},
    {"light name past its limit", "light point " + std::string(256, 'n') + "\n", {"1 token-limit"}},
    {"number past its limit",
     "mesh m World\n v " + std::string(256, '1') + " 2 3\n",
     {"2 token-limit"}},
    {"address past its limit", "rss: " + std::string(1024, 'u') + "\n", {"1 token-limit"}},
    {"unclosed quote", "mesh m World\n picking: \"wave\n v 1 2 3\n", {"2 unbalanced"}},
    {"time after a material curve",
     "time: 0 10\nmesh m World\n colorR: 1 0 1 0 0 0 0\n visibility: 1 0 1 0 0 0 0\ntime: 0 20\n",
     {"5 time-after-curve"}},
    {"time after other curves", "mesh m World\n visibility: 1 0 1 0 0 0 0\ntime: 0 20\n", {}},
    {"curve keys out of order",
     "mesh m World\n translateX: 2 5 0 1 1 0 0 0 0 0 0 0 0\n",
     {"2 curve-order"}},
    {"window size", "windowsize: 0 100\nwindowsize: 16384 1\n", {"1 ignored-value"}},
    {"light type", "light spot lamp\n intensity 2\n", {"1 light-kind"}},
    {"action ids",
     "animation-set\n anim a 1 2 0 persp anim1000 x\n anim b 1 2 0 persp anim3 x\n"
     " anim c 1 2 0 persp anim3 x\n",
     {"2 action-id", "4 action-id"}},
    {"cameras of actions",
     "animation-set\n anim a 1 2 0 side anim1 x\n anim b 1 2 0 front anim2 x\n"
     " anim c 1 2 0 persp anim3 x\ncamera side\n",
     {"3 missing-camera"}},
    {"sound files",
     "playsound: chime.wav\nplaysound: gone.wav\nplaysound: song.wav\nanimation-set\n"
     " anim a 1 2 0 persp anim1 x gone.mp3\n anim b 1 2 0 persp anim2 x idle.wav\n",
     {"2 missing-sound", "5 missing-sound"}},
    {"mesh textures",
     "mesh m World\n texture gone.bmp\n texture skin.bmp\n texture face\ntexture-data 1 1 face\n1\n"
     "texture-end\n",
     {"2 missing-texture"}},
    {"last line without an end", "mesh m World\n v 1 2 3", {"2 unterminated"}},
    {"NUL byte", Bytes("mesh m World\n v 1\0 2 3\n"), {"2 nul-byte"}},
    {"not a number", "mesh m World\n v 1,5 2 3\n v 0x10 1e3 -inf\n", {"2 number"}},
    {"equipment lines",
     "mesh hat World\nequipment-group-start c\n select some\n group\n group red hat ghost\n bogus\n"
     " category-end\nequipment-group-end\n",
     {"3 equipment", "4 equipment", "5 equipment-mesh", "6 unknown-key", "7 equipment"}},
    {"equipment group never ended", "equipment-group-start c\n group a\n", {"1 equipment"}},
    {"equipment end without a group",
     "equipment-group-start c\nequipment-group-end\nequipment-group-end\n",
     {"3 equipment"}},
    {"second equipment group",
     "equipment-group-start a\nequipment-group-end\nequipment-group-start b\nequipment-group-end\n",
     {"4 equipment"}},
    {"categories nested too deep", NestedCategories(65), {"66 equipment"}},
    {"categories nested as deep as allowed", NestedCategories(64), {}},
    {"messages for undefined actions",
     "animation-set\n anim a 1 2 0 persp anim4 x\n",
     {"txt:2 message-action", "txt:5 message-action"},
     "4 1 * ok\n5 1 * nobody\n- 3 * start\n# note\n1000 1 * out of range\n"},
    {"message lines read in pieces",
     "animation-set\n anim a 1 2 0 persp anim4 x\n",
     {"txt:1 message-action", "txt:1 message-length", "txt:2 message-length"},
     "4 1 * " + std::string(505, 'x') + "7 1 * a piece of its own\n4 1 * " + std::string(600, 'y') +
         "\n"},
    {"message file with CR LF",
     "animation-set\n anim a 1 2 0 persp anim4 x\n",
     {"txt:2 message-action"},
     "4 1 * ok\r\n9 1 * no\r\n"},
};

// SCOPED_TRACE puts the case's name on any failure, so a broken case can be told apart within the
// loop.
TEST(SceneCheck, Cases) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Findings(c.scene, {}, c.messages), c.expected);
  }
}

// Each LF becomes the given end. CR bytes already in the text are passed through unchanged.
std::string WithLineEnds(const std::string& text, const std::string& end) {
  std::string result;
  for (const char byte : text) {
    if (byte == '\n') {
      result += end;
    } else {
      result.push_back(byte);
    }
  }
  return result;
}

TEST(SceneCheck, SameFindingsForEveryLineEndAndForTheStoredForm) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // end[1] is LF for CR LF and the terminating NUL for a lone CR, which picks the label below.
    for (const char* end : {"\r\n", "\r"}) {
      EXPECT_EQ(Findings(WithLineEnds(c.scene, end), {}, c.messages), c.expected)
          << "line end " << (end[1] ? "CR LF" : "CR");
    }
    std::string stored;
    PackingError error;
    // The stored form must be valid for every case, otherwise the rest of this case's check is
    // meaningless.
    ASSERT_TRUE(PackScene(c.scene, false, stored, error)) << error.message;
    // The form {true, false} marks the bytes as stored and lets reading go on past a FILE line, as
    // the next test shows.
    EXPECT_EQ(Findings(stored, {true, false}, c.messages), c.expected) << "stored form";
  }
}

TEST(SceneCheck, ContainerEndsAtItsFileLine) {
  std::string stored;
  PackingError error;
  // The packed text holds a FILE line followed by two lines that would be findings in plain text.
  ASSERT_TRUE(
      PackScene("mesh m World\n v 1 2 3\nFILE: other.bin\nbogus\n\tv 1\n", true, stored, error));
  // With the second form flag set, reading stops at the FILE line, so nothing after it is checked.
  EXPECT_TRUE(Findings(stored, {true, true}).empty());
  EXPECT_EQ(Findings(stored, {true, false}).size(), 3u);  // read on, the lines are garbage
}

TEST(SceneCheck, FindingsAreListedUpToTheLimitAndCounted) {
  std::string text;
  // Every "bogus" line gives one unknown-key finding, five more than are listed.
  for (std::size_t i = 0; i < kMaxListedFindings + 5; ++i) text += "bogus\n";
  SceneCheckInput input;
  input.sceneName = "scene";
  input.sceneBytes = text;
  const SceneCheckResult result = CheckScene(input);
  EXPECT_EQ(result.findings.size(), kMaxListedFindings);
  // Findings past the cap are only counted, not kept.
  EXPECT_EQ(result.unlisted, 5);
  // FormatFinding writes "file:line: message [tag]", and findings[1] is the second line.
  EXPECT_EQ(FormatFinding(result.findings[1]),
            "scene:2: \"bogus\" is not a setting or section keyword [unknown-key]");
}

TEST(SceneCheck, HostileLinesAreCheckedWithoutHugeWork) {
  const std::string text =
      "time: 0 2000000000\nmesh m World\n colorR: 2000000000 1 2\n"
      "texture-data 8192 8192 t\n" +
      std::string(100000, '7') +
      " 1\n"
      "skincluster s\n joint 2000000000 j\n" +
      std::string(5000, '(') + "\n";
  const std::vector<std::string> found = Findings(text);
  EXPECT_NE(std::find(found.begin(), found.end(), "5 token-limit"), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), "7 skin-joint"), found.end());
}

}  // namespace
