// The command line of nimbet-import: MODEL [-o DIR] [--name NAME] [--max-triangles N]
// [--lang ja|en] [--no-motions], or --help, or --version. Arguments are UTF-8.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "tools/nimbet_import/import_options.h"

struct ImportArguments {
  bool help = false;
  bool version = false;
  std::filesystem::path model;
  std::filesystem::path folder;  // the character folder to write; beside the model when not given
  ImportOptions options;
  std::string error;             // a usage error, one line; empty when the arguments are sound
};

ImportArguments ParseImportArguments(std::span<const std::string> arguments);

// A path from UTF-8 text, on every system (a plain std::string would be read in the Windows
// ANSI code page there). PathText (model_folder_files.h) turns one back into UTF-8.
std::filesystem::path Utf8Path(const std::string& text);
