/*
 * Turns the command-line words into ImportArguments in one pass. It stops at the first --help or
 * --version, reads the word after each option that takes a value, and takes the one word not
 * starting with '-' as the model. The first failure returns at once, with the message in error and
 * the fields parsed so far. Without -o, the folder is named after the model's stem and sits beside
 * it.
 */
#include "tools/nimbet_import/import_arguments.h"

#include <charconv>
#include <string_view>

namespace {

// Triangles the budget may be set to: a few for a box, and well beyond what the program can draw
// smoothly, for whoever wants to try.
constexpr std::int32_t kFewestTriangles = 12;
constexpr std::int32_t kMostTriangles = 2'000'000;

// For example, "models/alice.vrm" gives "models/alice"; a model path with an empty stem gives
// "character" in its parent folder.
std::filesystem::path FolderBeside(const std::filesystem::path& model) {
  std::filesystem::path stem = model.stem();
  if (stem.empty()) stem = Utf8Path("character");
  return model.parent_path() / stem;
}

bool ParseTriangles(std::string_view text, std::int32_t& triangles) {
  // The whole text must be read. "20k" fails because parsing stops at 'k', "-5" parses but is
  // below 12, and a number too big for int32 returns result_out_of_range.
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), triangles);
  return failure == std::errc() && end == text.data() + text.size() &&
         triangles >= kFewestTriangles && triangles <= kMostTriangles;
}

bool ParseLanguage(std::string_view text, Language& language) {
  // Only these exact lowercase codes are accepted.
  if (text == "ja") language = Language::Japanese;
  else if (text == "en") language = Language::English;
  else return false;
  return true;
}

}  // namespace

std::filesystem::path Utf8Path(const std::string& text) {
  // The bytes go in as char8_t, so the path reads them as UTF-8 whatever the system's narrow
  // encoding is.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

ImportArguments ParseImportArguments(std::span<const std::string> arguments) {
  ImportArguments parsed;
  // Returns a copy of parsed with the message set.
  const auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Help and version win over any words after them, but a bad word before them has already
    // failed.
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
      return parsed;
    }
    if (argument == "--version") {
      parsed.version = true;
      return parsed;
    }
    if (argument == "--no-motions") {
      parsed.options.motions = false;
      continue;
    }
    const bool takesValue = argument == "-o" || argument == "--name" ||
                            argument == "--max-triangles" || argument == "--lang";
    if (takesValue) {
      if (i + 1 >= arguments.size()) return fail(argument + " needs a value");
      // The next word is consumed whatever it looks like, so in "-o --name" the folder is
      // "--name".
      const std::string& value = arguments[++i];
      if (argument == "-o") {
        parsed.folder = Utf8Path(value);
      } else if (argument == "--name") {
        parsed.options.name = value;
      } else if (argument == "--max-triangles") {
        if (!ParseTriangles(value, parsed.options.maxTriangles)) {
          return fail("--max-triangles takes a whole number from " +
                      std::to_string(kFewestTriangles) + " to " + std::to_string(kMostTriangles) +
                      ", not \"" + value + "\"");
        }
      } else if (!ParseLanguage(value, parsed.options.language)) {
        return fail("--lang takes ja or en, not \"" + value + "\"");
      }
      continue;
    }
    // A lone "-" is not an option and is taken as the model's path.
    if (argument.size() > 1 && argument[0] == '-') return fail("unknown option " + argument);
    if (!parsed.model.empty()) return fail("one model at a time: " + argument + " is a second");
    parsed.model = Utf8Path(argument);
  }
  if (parsed.model.empty()) return fail("no model file given");
  if (parsed.folder.empty()) parsed.folder = FolderBeside(parsed.model);
  return parsed;
}
