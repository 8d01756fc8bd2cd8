/*
 * Tests RunSceneTool, the command line of nimbet-scene, by passing argument lists and capturing
 * its standard output, standard error and exit status. The cases cover help, usage and version,
 * check, dump, a round trip through pack and unpack, and scramble-sound. Bad arguments and
 * unreadable or refused inputs give kExitTrouble. Problems found in a readable input give
 * kExitFindings, as with check findings and a refused line when packing.
 */
#include "tools/nimbet_scene/tool_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "nimbet_version.h"
#include "sound/sound_scrambling.h"
#include "tests/unit/sound/sound_bytes.h"
#include "tests/unit/tools/temporary_folder.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// String streams take the place of the real standard output and error.
ToolRun RunTool(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunSceneTool(arguments, out, err);
  return {status, out.str(), err.str()};
}

TEST(SceneTool, HelpAndUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    bool helpOnOut;
    bool usageOnErr;
  };
  // With no arguments the tool prints help on standard output, as "--help" does. A wrong command
  // or argument count puts usage on standard error.
  const Case cases[] = {
      {{}, kExitSuccess, true, false},
      {{"--help"}, kExitSuccess, true, false},
      {{"frobnicate"}, kExitTrouble, false, true},
      {{"dump"}, kExitTrouble, false, true},
      {{"dump", "a", "b"}, kExitTrouble, false, true},
      {{"pack", "a"}, kExitTrouble, false, true},
      {{"unpack", "a", "b", "c"}, kExitTrouble, false, true},
      {{"check"}, kExitTrouble, false, true},
      {{"scramble-sound", "a.wav"}, kExitTrouble, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, c.status);
    // The help text is recognised by its line for the check command.
    EXPECT_EQ(run.out.find("nimbet-scene check FILE") != std::string::npos, c.helpOnOut);
    EXPECT_EQ(run.err.find("usage: nimbet-scene") != std::string::npos, c.usageOnErr);
  }
}

TEST(SceneTool, TellsItsVersion) {
  const ToolRun run = RunTool({"--version"});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_EQ(run.out, std::string("nimbet-scene ") + NIMBET_VERSION + "\n");
}

TEST(SceneTool, HelpIsAscii) {
  for (const char byte : RunTool({"--help"}).out) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
}

TEST(SceneTool, UnreadableFilesAreNamedOnStandardError) {
  const std::string missing = (TemporaryFolder() / "none.txt").string();
  for (const char* command : {"dump", "check"}) {
    const ToolRun run = RunTool({command, missing});
    EXPECT_EQ(run.status, kExitTrouble) << command;
    EXPECT_TRUE(run.out.empty()) << command;
    // rfind at position 0 checks a prefix: the error starts with the tool's name and then the
    // file's path.
    EXPECT_EQ(run.err.rfind("nimbet-scene: " + missing + ": ", 0), 0u) << run.err;
  }
  EXPECT_EQ(RunTool({"pack", missing, missing + ".glj"}).status, kExitTrouble);
}

TEST(SceneTool, CheckPrintsFindingsAndSetsTheStatus) {
  const auto folder = TemporaryFolder();
  const std::string clean = WriteFile(folder / "clean.txt", "mesh m World\n v 1 2 3\n");
  const std::string broken = WriteFile(folder / "broken.txt", "mesh m World\n\tv 1 2 3\n");
  const ToolRun cleanRun = RunTool({"check", clean});
  EXPECT_EQ(cleanRun.status, kExitSuccess);
  EXPECT_TRUE(cleanRun.out.empty());
  const ToolRun brokenRun = RunTool({"check", broken});
  // Findings get their own status, are printed on standard output as "path:line: ... [tag]", and
  // leave standard error empty.
  EXPECT_EQ(brokenRun.status, kExitFindings);
  EXPECT_EQ(brokenRun.out.rfind(broken + ":2: ", 0), 0u) << brokenRun.out;
  EXPECT_NE(brokenRun.out.find("[no-node]\n"), std::string::npos);
  EXPECT_TRUE(brokenRun.err.empty());
}

TEST(SceneTool, PackAndUnpackFiles) {
  const auto folder = TemporaryFolder();
  // A CR LF line, an LF line, a last line with no end and non-ASCII bytes, all of which must come
  // back exactly after unpacking.
  const std::string plain = "mesh m World\r\n v 1 2 3\n \x88\xea";
  const std::string in = WriteFile(folder / "in.txt", plain);
  const std::string stored = (folder / "data.glj").string();
  const std::string back = (folder / "back.txt").string();
  EXPECT_EQ(RunTool({"pack", in, stored}).status, kExitSuccess);
  // The stored form differs from the plain bytes, so pack did change them.
  EXPECT_NE(ReadFile(stored), plain);
  const ToolRun unpack = RunTool({"unpack", stored, back});
  EXPECT_EQ(unpack.status, kExitSuccess);
  EXPECT_TRUE(unpack.err.empty());
  EXPECT_EQ(ReadFile(back), plain);
  // A name the program reads as plain text gets a warning, and the conversion all the same.
  const ToolRun plainName = RunTool({"pack", in, (folder / "data.txt").string()});
  EXPECT_EQ(plainName.status, kExitSuccess);
  EXPECT_NE(plainName.err.find("warning"), std::string::npos);
}

TEST(SceneTool, RefusedLineIsNamedWithItsFile) {
  const auto folder = TemporaryFolder();
  const std::string in = WriteFile(folder / "in.txt", "ok\nbad \x0e byte\n");
  const ToolRun run = RunTool({"pack", in, (folder / "out.glj").string()});
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.err.rfind("nimbet-scene: " + in + ":2: ", 0), 0u) << run.err;
}

TEST(SceneTool, ScrambleSoundScramblesTheSoundDataOnly) {
  const auto folder = TemporaryFolder();
  // Four 16-bit little-endian samples: 0, 1, 2 and 3.
  const Bytes samples = {0, 0, 1, 0, 2, 0, 3, 0};
  // A 44-byte header: RIFF size 36 + 8, a 16-byte fmt chunk, and a data chunk of 8 bytes.
  const Bytes header = Text("RIFF") + Little(36 + 8, 4) + Text("WAVEfmt ") + Little(16, 4) +
                       PcmFormat(1, 22050, 16) + Text("data") + Little(8, 4);
  const std::string plain = WriteFile(
      folder / "voice.wav",
      std::string(header.begin(), header.end()) + std::string(samples.begin(), samples.end()));
  const std::string scrambled = (folder / "voice.waz").string();
  const std::string back = (folder / "back.wav").string();

  const ToolRun run = RunTool({"scramble-sound", plain, scrambled});
  EXPECT_EQ(run.status, kExitSuccess);
  EXPECT_TRUE(run.err.empty()) << run.err;
  const std::string stored = ReadFile(scrambled);
  // The expected stored data is UnscrambleSound applied to the samples, behind the unchanged
  // header.
  Bytes expected = samples;
  UnscrambleSound(expected);
  EXPECT_EQ(stored, std::string(header.begin(), header.end()) +
                        std::string(expected.begin(), expected.end()));

  // Scrambling the scrambled file gives the original back, so the operation undoes itself.
  const ToolRun again = RunTool({"scramble-sound", scrambled, back});
  EXPECT_EQ(again.status, kExitSuccess);
  EXPECT_EQ(ReadFile(back), ReadFile(plain));
  // Neither name ends in z: the program would play the file as it is.
  EXPECT_NE(RunTool({"scramble-sound", plain, back}).err.find("warning"), std::string::npos);
}

TEST(SceneTool, ScrambleSoundRefusesWhatItCannotScramble) {
  const auto folder = TemporaryFolder();
  // An MP3 file and a .wav file that holds only text both fail. The error names the input file,
  // and no output file is left behind.
  const std::string mp3 = WriteFile(folder / "voice.mp3",
                                    std::string("ID3\x04\0\0\0\0\0\0\xff\xfb\x90\0", 14));
  const std::string text = WriteFile(folder / "notes.wav", "not a sound");
  for (const std::string& in : {mp3, text}) {
    const std::string out = (folder / "out.waz").string();
    const ToolRun run = RunTool({"scramble-sound", in, out});
    EXPECT_EQ(run.status, kExitTrouble);
    EXPECT_EQ(run.err.rfind("nimbet-scene: " + in + ": ", 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
