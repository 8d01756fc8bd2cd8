/*
 * Tests ReplaceFolder, which takes a target path and a FolderFiller that writes into a staging
 * path it is handed and returns an error string, empty meaning success. Each test gets a fresh
 * temporary root, builds the target by hand, calls ReplaceFolder and reads the files back. The
 * cases cover: making a new nested folder; keeping files only the old folder had while the
 * filler's files win; leaving the old folder as it was when the filler reports an error; refusing
 * a folder of other files or a plain file; and filling an empty folder.
 */
#include "tools/nimbet_import/folder_replacement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FolderReplacementTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps each test's root apart, and removing it first clears whatever a run
    // that stopped before TearDown left behind.
    root_ = fs::temp_directory_path() /
            ("nimbet-folder-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any later Read.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file fails to open and so reads as an empty string.
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // The names in the folder that holds the target: nothing may be left beside it.
  std::vector<std::string> Siblings() const {
    std::vector<std::string> names;
    // Lists root_ alone, not recursively, so any staging or spare folder left beside the target
    // shows up as an extra name.
    for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename().string());
    return names;
  }

  static FolderFiller Filler(std::string scene, std::string error = "") {
    // Scene and error are captured by value because the filler runs after Filler has returned;
    // both files are written even when an error is returned, so a failing filler leaves a
    // half-written staging folder.
    return [scene, error](const fs::path& staging) {
      Write(staging / "data.glj", scene);
      Write(staging / "message.xml", "<nimbet/>");
      return error;
    };
  }

  fs::path root_;
};

TEST_F(FolderReplacementTest, MakesANewFolder) {
  const fs::path target = root_ / "nested" / "alice";
  ASSERT_EQ(ReplaceFolder(target, Filler("new")), "");
  EXPECT_EQ(Read(target / "data.glj"), "new");
}

TEST_F(FolderReplacementTest, ReplacesACharacterAndKeepsTheFilesOnlyTheOldOneHad) {
  const fs::path target = root_ / "alice";
  Write(target / "data.glj", "old");
  Write(target / "message.xml", "old script");
  Write(target / "sounds" / "hello.wav", "RIFF");
  Write(target / "voice.wav", "RIFF");

  ASSERT_EQ(ReplaceFolder(target, Filler("new")), "");
  EXPECT_EQ(Read(target / "data.glj"), "new");
  EXPECT_EQ(Read(target / "message.xml"), "<nimbet/>");
  EXPECT_EQ(Read(target / "voice.wav"), "RIFF");
  EXPECT_EQ(Read(target / "sounds" / "hello.wav"), "RIFF");
  EXPECT_EQ(Siblings(), std::vector<std::string>{"alice"});
}

TEST_F(FolderReplacementTest, AFailureLeavesTheOldCharacterWhole) {
  const fs::path target = root_ / "alice";
  Write(target / "data.glj", "old");
  const std::string error = ReplaceFolder(target, Filler("half written", "disk full"));
  EXPECT_EQ(error, "disk full");
  EXPECT_EQ(Read(target / "data.glj"), "old");
  // The filler's message.xml never reaching the target shows that nothing from the failed staging
  // folder got through.
  EXPECT_FALSE(fs::exists(target / "message.xml"));
  EXPECT_EQ(Siblings(), std::vector<std::string>{"alice"});
}

TEST_F(FolderReplacementTest, NeverReplacesWhatIsNoCharacter) {
  const fs::path folder = root_ / "documents";
  Write(folder / "thesis.txt", "years of work");
  const fs::path file = root_ / "notes.txt";
  Write(file, "a file");

  EXPECT_NE(ReplaceFolder(folder, Filler("new")).find("holds no character"), std::string::npos);
  EXPECT_NE(ReplaceFolder(file, Filler("new")).find("is not a folder"), std::string::npos);
  EXPECT_EQ(Read(folder / "thesis.txt"), "years of work");
  EXPECT_FALSE(fs::exists(folder / "data.glj"));
  EXPECT_EQ(Read(file), "a file");
}

TEST_F(FolderReplacementTest, FillsAnEmptyFolder) {
  const fs::path target = root_ / "empty";
  // An empty folder is accepted, unlike the folder holding thesis.txt.
  fs::create_directories(target);
  ASSERT_EQ(ReplaceFolder(target, Filler("new")), "");
  EXPECT_EQ(Read(target / "data.glj"), "new");
}

}  // namespace
