/*
 * Checks ParseImportArguments on whole argument lists. It covers every option read together, the
 * defaults when only a model is given, the help and version flags, and the exact error message for
 * each kind of unusable input. Parse only forwards its list to the parser.
 */
#include "tools/nimbet_import/import_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/nimbet_import/model_folder_files.h"

namespace {

// Takes the vector by value so each test can pass a braced list of strings.
ImportArguments Parse(std::vector<std::string> arguments) {
  return ParseImportArguments(arguments);
}

TEST(ImportArguments, TakesEveryOption) {
  // Options come both before and after the model path, so their position relative to it is tested
  // too.
  const ImportArguments parsed = Parse({"--lang", "en", "models/alice.vrm", "-o", "out/alice",
                                        "--name", "Alice", "--max-triangles", "5000",
                                        "--no-motions"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.model, Utf8Path("models/alice.vrm"));
  EXPECT_EQ(parsed.folder, Utf8Path("out/alice"));
  EXPECT_EQ(parsed.options.name, "Alice");
  EXPECT_EQ(parsed.options.maxTriangles, 5000);
  EXPECT_EQ(parsed.options.language, Language::English);
  EXPECT_FALSE(parsed.options.motions);
}

TEST(ImportArguments, DefaultsWriteBesideTheModelInJapaneseWithMotions) {
  const ImportArguments parsed = Parse({"models/ありす.vrm"});
  ASSERT_EQ(parsed.error, "");
  // The default folder is the model's folder joined with its name minus the extension. The
  // non-ASCII name checks that the text comes through intact.
  EXPECT_EQ(PathText(parsed.folder), PathText(Utf8Path("models") / Utf8Path("ありす")));
  EXPECT_EQ(parsed.options.maxTriangles, 20000);
  EXPECT_EQ(parsed.options.language, Language::Japanese);
  EXPECT_TRUE(parsed.options.motions);
  EXPECT_EQ(parsed.options.name, "");
}

TEST(ImportArguments, AsksForHelpOrVersionWithoutAModel) {
  // --help is reported even when a model is also given.
  EXPECT_TRUE(Parse({"model.glb", "--help"}).help);
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  EXPECT_FALSE(Parse({"model.glb"}).version);
}

TEST(ImportArguments, RefusesWhatItCannotUse) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{}, "no model file given"},
      {{"--lang", "en"}, "no model file given"},
      {{"a.glb", "b.glb"}, "one model at a time: b.glb is a second"},
      {{"a.glb", "--max-triangles"}, "--max-triangles needs a value"},
      {{"a.glb", "--max-triangles", "many"},
       "--max-triangles takes a whole number from 12 to 2000000, not \"many\""},
      {{"a.glb", "--max-triangles", "11"},
       "--max-triangles takes a whole number from 12 to 2000000, not \"11\""},
      {{"a.glb", "--max-triangles", "99999999999"},
       "--max-triangles takes a whole number from 12 to 2000000, not \"99999999999\""},
      {{"a.glb", "--max-triangles", "500x"},
       "--max-triangles takes a whole number from 12 to 2000000, not \"500x\""},
      {{"a.glb", "--lang", "fr"}, "--lang takes ja or en, not \"fr\""},
      {{"a.glb", "-o"}, "-o needs a value"},
      {{"a.glb", "--verbose"}, "unknown option --verbose"},
  };
  // Streaming the list's size tells which case failed, since several cases share an error text.
  for (const auto& [arguments, error] : cases) {
    EXPECT_EQ(Parse(arguments).error, error) << arguments.size();
  }
}

}  // namespace
