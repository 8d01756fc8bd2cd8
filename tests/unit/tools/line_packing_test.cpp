/*
 * Tests PackScene and UnpackScene, which convert scene text between its plain form and the stored,
 * line-scrambled form, leaving line ends in place. Failures report a line number and a message
 * through PackingError. In container form, everything from a "FILE: " line on is kept unchanged.
 * The last test writes both forms to a temporary folder and checks that DumpSceneFile reads them
 * to the same dump.
 */
#include "tools/nimbet_scene/line_packing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "scene/line_scrambling.h"
#include "tests/unit/tools/temporary_folder.h"
#include "tools/nimbet_scene/scene_dump.h"

namespace {

// A failed conversion fails the test with its line and message, and the helper returns whatever
// output there is.
std::string Packed(const std::string& plain, bool container = false) {
  std::string stored;
  PackingError error;
  EXPECT_TRUE(PackScene(plain, container, stored, error)) << error.line << ": " << error.message;
  return stored;
}

std::string Unpacked(const std::string& stored, bool container = false) {
  std::string plain;
  PackingError error;
  EXPECT_TRUE(UnpackScene(stored, container, plain, error)) << error.line << ": " << error.message;
  return plain;
}

// The cases cover each line-end style, a last line without an end, empty input, Shift-JIS text and
// raw bytes.
TEST(LinePacking, RoundTripIsByteExact) {
  const std::string cases[] = {
      "mesh body World\n v 1 2 3\n",
      "mesh body World\r\n v 1 2 3\r\n",
      "mesh body World\r v 1 2 3\r",
      "mixed\r\nends\rhere\n\n\r\n\r",
      "last line without an end\n v 1 2 3",
      "ab\nabc\nabcd\na\n\n",  // short lines are only shifted
      "animation-set\n anim \x88\xea\x82\xa0 1 2 0 persp anim1 x \x83\x5c.wav\n",  // Shift-JIS
      std::string("\0\x7f\x80\xff\x0c\x09\n", 7),
      "",
      "\n",
      "only text",
  };
  for (const std::string& plain : cases) {
    SCOPED_TRACE(testing::PrintToString(plain));
    const std::string stored = Packed(plain);
    // Same length with line ends at the same positions: each byte within a line maps to one byte.
    EXPECT_EQ(stored.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      // Line ends stay in place; the text between them changes.
      EXPECT_EQ(stored[i] == '\r' || stored[i] == '\n', plain[i] == '\r' || plain[i] == '\n') << i;
    }
    EXPECT_EQ(Unpacked(stored), plain);
  }
}

TEST(LinePacking, StoredFormIsTheReadersScrambling) {
  // "mesh" stored as the reader's test data has it.
  EXPECT_EQ(Packed("mesh\n"), "rdlg\n");
  EXPECT_EQ(Unpacked("rdlg\r\n@AB"), "mesh\r\nABC");
}

TEST(LinePacking, BytesThatWouldBecomeLineEndsAreRefusedWithTheirLine) {
  struct Case {
    bool pack;
    std::string input;
    std::int64_t line;
    const char* words;
  };
  const Case cases[] = {
      {true, "ok\n v 1\x0e 2\n", 2, "carriage return"},
      {true, "ok\r\nok\r\nx\x0bx\n", 3, "line feed"},
      {false, "ok\n\x0c\n", 2, "carriage return"},
      {false,
       "\x09"
       "abc",
       1, "line feed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    std::string output;
    PackingError error;
    const bool converted = c.pack ? PackScene(c.input, false, output, error)
                                  : UnpackScene(c.input, false, output, error);
    EXPECT_FALSE(converted);
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.words), std::string::npos) << error.message;
  }
}

// The bytes 0x0B and 0x0E are refused in scene text, but after the FILE: line they are kept as
// they are.
TEST(LinePacking, ContainerKeepsEverythingFromItsFileLineOn) {
  const std::string plain = "mesh body World\n v 1 2 3\nFILE: other.bin\n\x0b raw \x0e bytes\n";
  const std::string stored = Packed(plain, true);
  const std::size_t marker = stored.find("FILE: other.bin\n");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(stored.substr(marker), plain.substr(plain.find("FILE: ")));
  EXPECT_EQ(Unpacked(stored, true), plain);
  // Without the container form the same line is scene data like any other.
  EXPECT_EQ(Packed("FILE: x\n").find("FILE: "), std::string::npos);
}

TEST(LinePacking, ContainerLineThatWouldReadAsItsEndIsRefused) {
  std::string storedAsMarker = "FILE: x";
  UnscrambleLine(storedAsMarker.data(), storedAsMarker.size());  // plain text stored as "FILE: x"
  std::string readAsMarker = "FILE: x";
  ScrambleLine(readAsMarker.data(), readAsMarker.size());  // stored text read as "FILE: x"
  std::string output;
  PackingError error;
  EXPECT_FALSE(PackScene("v\n" + storedAsMarker + "\n", true, output, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_FALSE(UnpackScene(readAsMarker + "\n", true, output, error));
  EXPECT_EQ(error.line, 1);
}

std::string DumpOf(const std::string& path) {
  std::ostringstream out;
  std::string reason;
  // A failed dump fails the test with its reason.
  EXPECT_TRUE(DumpSceneFile(path, DumpOptions{true}, out, reason)) << reason;
  return out.str();
}

TEST(LinePacking, UnpackedFileReadsAsTheReaderReadsTheStoredOne) {
  // Mixes CR LF and LF, includes a blank line and the largest 32-bit unsigned number, and ends
  // without a line end.
  const std::string plain =
      "time: 0 10\r\nmesh body World\r\n v 1 2 3\r\n color 0.5 0.25 1\r\n\r\n"
      " colorR: 2 0 0 10 1 0 0 0 0 0 0 0 0\r\njoint root\r\n translation 1 2 3\n"
      "animation-set\n anim \x88\xea 1 2 0 persp anim1 x s.wav\n"
      "texture-data 1 1 t\n4294967295\ntexture-end\n v 9 9 9";
  const auto folder = TemporaryFolder();
  const std::string stored = WriteFile(folder / "scene.glj", Packed(plain));
  const std::string unpacked = WriteFile(folder / "scene.txt", Unpacked(ReadFile(stored)));
  EXPECT_EQ(ReadFile(unpacked), plain);
  const std::string fromStored = DumpOf(stored);
  EXPECT_NE(fromStored.find("\"translation\": [1, 2, 3, 1]"), std::string::npos);
  // Equal dumps show that the plain file is read as the same scene as the stored one.
  EXPECT_EQ(fromStored, DumpOf(unpacked));
}

}  // namespace
