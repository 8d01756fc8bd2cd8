/*
 * Checks that ScenePathFromCommandLine treats the whole command line as one path. A null, empty or
 * empty-quoted line gives "data.glj", and a single quoted path, even with spaces around it, loses
 * its quotes. Any other text comes back unchanged, including spaces inside it and stray or
 * repeated quotes.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* commandLine;
  const char* path;
};

class ScenePathTest : public testing::TestWithParam<PathCase> {};

// A nullptr command line stands for none given, and is handled like the empty one.
TEST_P(ScenePathTest, TakesTheWholeTextAsThePath) {
  EXPECT_EQ(ScenePathFromCommandLine(GetParam().commandLine), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ScenePathTest,
    testing::Values(PathCase{nullptr, "data.glj"}, PathCase{"", "data.glj"},
                    PathCase{"other.glj", "other.glj"},
                    PathCase{"my scene.glj", "my scene.glj"},  // words are not split
                    PathCase{"\"C:\\My Files\\scene.glj\"", "C:\\My Files\\scene.glj"},
                    PathCase{" \"a b.glj\" ", "a b.glj"},
                    PathCase{"\"\"", "data.glj"},
                    // Anything but one quoted path stays as it is.
                    PathCase{"\"a\" \"b\"", "\"a\" \"b\""}, PathCase{"\"open", "\"open"},
                    PathCase{"x\"y\"", "x\"y\""}));

}  // namespace
