/*
 * Runs nimbet-import from its arguments to its exit status. RunImport answers help, version and
 * usage errors itself. Run makes the whole character in memory with MakeCharacter, and only then
 * writes it through ReplaceFolder into the staging folder it provides, printing the report after a
 * successful write. MakeCharacter reads the model, builds the rig, adds the model's clips and then
 * the generated motions on one shared timeline, and hands the rig to AssembleCharacter last. Each
 * failure prints one line to err and returns kNothingWritten.
 */
#include "tools/nimbet_import/import_command.h"

#include <exception>
#include <memory>

#include "nimbet_version.h"

#include "tools/make_character/character_files.h"
#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/character_assembly.h"
#include "tools/nimbet_import/character_rig.h"
#include "tools/nimbet_import/clip_actions.h"
#include "tools/nimbet_import/folder_replacement.h"
#include "tools/nimbet_import/generated_motions.h"
#include "tools/nimbet_import/import_arguments.h"
#include "tools/nimbet_import/model_folder_files.h"
#include "tools/nimbet_import/import_report.h"
#include "tools/nimbet_import/model_file.h"
#include "tools/nimbet_import/motion_timeline.h"

namespace {

// The exit status for every failure: usage, reading, rig building, writing, or a thrown exception.
constexpr int kNothingWritten = 2;

struct Import {
  std::unique_ptr<CharacterPackage> character;
  ImportReport report;
  std::string error;
};

// The --name option comes first, then the model's title, then the file's stem: "alice.vrm" with no
// title gives "alice".
std::string CharacterName(const ImportArguments& arguments, const SourceModel& source) {
  if (!arguments.options.name.empty()) return arguments.options.name;
  if (!source.title.empty()) return source.title;
  return PathText(arguments.model.stem());
}

Import MakeCharacter(const ImportArguments& arguments, CodePageConverter& codePages,
                     std::ostream& progress) {
  Import result;
  progress << "nimbet-import: reading " << PathText(arguments.model) << "\n";
  ModelReadResult read = ReadModelFile(arguments.model);
  // The reader's message is passed on as it is, while a rig error below is prefixed with the
  // model's path.
  if (!read.model) return {nullptr, {}, read.error};
  const SourceModel& source = *read.model;

  ImportOptions options = arguments.options;
  options.name = CharacterName(arguments, source);
  result.report.format = source.format;
  result.report.dropped = source.dropped;
  progress << "nimbet-import: converting " << source.meshes.size() << " meshes and "
           << source.clips.size() << " clips\n";
  // BuildRig also fills parts of the report, so it must get result.report before it is returned.
  RigResult rig = BuildRig(source, options, result.report);
  if (!rig.rig) return {nullptr, {}, PathText(arguments.model) + ": " + rig.error};

  result.character = std::make_unique<CharacterPackage>();
  CharacterPackage& character = *result.character;
  // Both kinds of action key this one timeline, so it must exist before them and outlive them
  // until assembly.
  MotionTimeline timeline(*rig.rig);
  // Clip actions are numbered from 1 and the generated ones continue after them: with 3 clip
  // actions they start at 4.
  result.report.clipActions =
      AddClipActions(source, *rig.rig, timeline, character.actions, 1, result.report);
  if (options.motions) {
    progress << "nimbet-import: making motions\n";
    result.report.generatedActions = AddGeneratedMotions(
        *rig.rig, options, 1 + result.report.clipActions, timeline, codePages, character);
  }
  // The rig is moved out here, so this must come after everything that reads *rig.rig.
  AssembleCharacter(std::move(*rig.rig), timeline, character);
  return result;
}

int Run(const ImportArguments& arguments, std::ostream& out, std::ostream& err,
        CodePageConverter& codePages) {
  // Progress goes to err, so out holds only the report.
  const Import import = MakeCharacter(arguments, codePages, err);
  if (!import.character) {
    err << "nimbet-import: " << import.error << "\n";
    return kNothingWritten;
  }
  err << "nimbet-import: writing " << PathText(arguments.folder) << "\n";
  // The lambda writes into the staging path that ReplaceFolder passes; a non-empty returned string
  // is the failure message.
  const std::string error = ReplaceFolder(arguments.folder, [&](const std::filesystem::path& staging) {
    return WriteCharacterFiles(*import.character, staging);
  });
  if (!error.empty()) {
    err << "nimbet-import: " << error << "\n";
    return kNothingWritten;
  }
  PrintImportReport(import.report, PathText(arguments.model), PathText(arguments.folder), out);
  return 0;
}

}  // namespace

int RunImport(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
              CodePageConverter& codePages) {
  const ImportArguments parsed = ParseImportArguments(arguments);
  if (parsed.help) {
    PrintImportHelp(out);
    return 0;
  }
  if (parsed.version) {
    out << "nimbet-import " << NIMBET_VERSION << "\n";
    return 0;
  }
  // Help and version are checked first; the parser returns as soon as it sees them, so error is
  // empty in those cases.
  if (!parsed.error.empty()) {
    err << "nimbet-import: " << parsed.error << " (nimbet-import --help tells how)\n";
    return kNothingWritten;
  }
  // A model can ask for more memory than there is, or hold what the libraries refuse by throwing:
  // either way it is one line and nothing written.
  try {
    // This also catches throws from writing, but only those derived from std::exception.
    return Run(parsed, out, err, codePages);
  } catch (const std::exception& failure) {
    err << "nimbet-import: " << PathText(parsed.model) << ": " << failure.what() << "\n";
  }
  return kNothingWritten;
}
