/*
 * Checks how a file named inside a model becomes the list of places looked for under the model's
 * folder, and how a file is read against a byte limit. A table of written names, each paired with
 * the folder-relative paths expected in order, drives a parameterised test that joins each
 * expected path onto a fixed folder. Separate tests cover an empty folder and a file that is
 * within its limit, over it, or absent.
 */
#include "tools/nimbet_import/model_folder_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "tests/unit/tools/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// One case of the table; `name` becomes the test's name through CaseName.
struct NamedFile {
  const char* name;
  const char* written;                // as the model names the file
  std::vector<std::string> expected;  // the places looked in, under the folder, in order
};

// Backslashes become slashes and dot segments are resolved. A path through a subfolder is tried
// there first, then beside the model. An escaped name is tried as written, then unescaped. Names
// that reach above the folder, are absolute, or are URIs are looked for only beside the model.
// Names that leave nothing give no places at all.
const NamedFile kNamedFiles[] = {
    {"Beside", "skin.png", {"skin.png"}},
    {"InASubfolder", "textures/skin.png", {"textures/skin.png", "skin.png"}},
    {"WithBackslashes", "textures\\skin.png", {"textures/skin.png", "skin.png"}},
    {"WithDotSegments", "./textures/../skin.png", {"skin.png"}},
    {"Escaped", "my%20skin.png", {"my%20skin.png", "my skin.png"}},
    {"AbovePutBeside", "../shared/skin.png", {"skin.png"}},
    {"AbsolutePutBeside", "/home/artist/skin.png", {"skin.png"}},
    {"WindowsPathPutBeside", "C:\\Users\\artist\\skin.png", {"skin.png"}},
    {"UriPutBeside", "file:///home/artist/skin.png", {"skin.png"}},
    {"OnlyAbove", "..", {}},
    {"Empty", "", {}},
};

class CandidatePathsOf : public testing::TestWithParam<NamedFile> {};

TEST_P(CandidatePathsOf, StayInTheModelsFolder) {
  const fs::path folder = "/models/hero";
  std::vector<fs::path> expected;
  // Each expected relative path is joined onto the folder, so "textures/skin.png" is expected as
  // "/models/hero/textures/skin.png".
  for (const std::string& relative : GetParam().expected) expected.push_back(folder / relative);
  EXPECT_EQ(CandidatePaths(folder, GetParam().written), expected);
}

INSTANTIATE_TEST_SUITE_P(ModelFolderFiles, CandidatePathsOf, testing::ValuesIn(kNamedFiles),
                         CaseName<NamedFile>);

TEST(ModelFolderFiles, NothingIsLookedForWithoutAFolder) {
  EXPECT_TRUE(CandidatePaths({}, "skin.png").empty());
}

// The limit is inclusive: the four-byte file is read whole at a limit of 4. At a limit of 3 it is
// refused with no bytes kept. A missing file sets `missing` as well as an error.
TEST(ModelFolderFiles, FilesAreReadWithinTheirLimit) {
  const fs::path folder = TemporaryFolder();
  WriteFile(folder / "four.bin", "abcd");
  const FileBytes whole = ReadBoundedFile(folder / "four.bin", 4);
  EXPECT_EQ(whole.error, "");
  EXPECT_EQ(whole.bytes, (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
  const FileBytes tooLarge = ReadBoundedFile(folder / "four.bin", 3);
  EXPECT_EQ(tooLarge.error, "larger than 3 bytes");
  EXPECT_TRUE(tooLarge.bytes.empty());
  const FileBytes missing = ReadBoundedFile(folder / "none.bin", 3);
  EXPECT_TRUE(missing.missing);
  EXPECT_EQ(missing.error, "no such file");
}

}  // namespace
