/*
 * Dispatches the tool's command line to the dump, pack/unpack, check and scramble-sound handlers
 * and turns their outcomes into exit codes. RunSceneTool looks only at the first argument; each
 * handler then checks the rest of the vector, whose element 0 is still the command word. Usage
 * mistakes and file trouble are written to err and return kExitTrouble, while check findings and
 * packing errors return kExitFindings.
 */
#include "tools/nimbet_scene/tool_commands.h"

#include "nimbet_version.h"
#include "scene/line_scrambling.h"
#include "sound/sound_names.h"
#include "sound/sound_source.h"
#include "sound/wave_file_scrambling.h"
#include "tools/nimbet_scene/line_packing.h"
#include "tools/nimbet_scene/scene_check.h"
#include "tools/nimbet_scene/scene_dump.h"
#include "tools/nimbet_scene/tool_files.h"
#include "tools/nimbet_scene/tool_help.h"

namespace {

using Arguments = std::vector<std::string>;

int UsageMistake(std::ostream& err, const std::string& what) {
  err << "nimbet-scene: " << what << "\n" << kToolUsage;
  return kExitTrouble;
}

int FileTrouble(std::ostream& err, const std::string& path, const std::string& reason) {
  err << "nimbet-scene: " << path << ": " << reason << "\n";
  return kExitTrouble;
}

int Dump(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  DumpOptions options;
  std::vector<std::string> paths;
  // "--baked" may appear anywhere after the command; every other argument, an unknown option
  // included, counts as a path.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--baked") {
      options.baked = true;
    } else {
      paths.push_back(arguments[i]);
    }
  }
  // No path or several paths is a usage mistake, reported before any file is touched.
  if (paths.size() != 1) return UsageMistake(err, "dump takes one FILE");
  std::string reason;
  if (!DumpSceneFile(paths[0], options, out, reason)) return FileTrouble(err, paths[0], reason);
  return kExitSuccess;
}

int Convert(const Arguments& arguments, std::ostream& err) {
  // arguments[0] is "pack" or "unpack" here, so the message names the command given.
  if (arguments.size() != 3) return UsageMistake(err, arguments[0] + " takes IN and OUT");
  const bool pack = arguments[0] == "pack";
  const std::string& in = arguments[1];
  const std::string& out = arguments[2];
  // The form is judged from the stored side of the conversion: OUT when packing, IN when
  // unpacking.
  const std::string& storedPath = pack ? out : in;
  const SceneFileForm form = FormFromPath(storedPath);
  // Only a warning; the conversion still runs with the form found.
  if (!form.scrambled) {
    err << "nimbet-scene: warning: " << storedPath
        << ": the program reads a file of this name as plain text (the third byte after the "
           "last '.' is not 'j' or 'k')\n";
  }
  std::string input;
  std::string reason;
  if (!ReadWholeFile(in, kMaxSceneFileBytes, input, reason)) return FileTrouble(err, in, reason);
  std::string output;
  PackingError error;
  const bool converted = pack ? PackScene(input, form.container, output, error)
                              : UnpackScene(input, form.container, output, error);
  if (!converted) {
    // The packing error is reported against IN with the line it names.
    err << "nimbet-scene: " << in << ":" << error.line << ": " << error.message << "\n";
    return kExitFindings;
  }
  if (!WriteWholeFile(out, output, reason)) return FileTrouble(err, out, reason);
  return kExitSuccess;
}

// One routine both ways, as in the program: scrambling a scrambled file restores it.
int ScrambleSound(const Arguments& arguments, std::ostream& err) {
  if (arguments.size() != 3) return UsageMistake(err, "scramble-sound takes IN and OUT");
  const std::string& in = arguments[1];
  const std::string& out = arguments[2];
  // Warns only when neither name qualifies; the bytes are still scrambled and written.
  if (!IsScrambledSoundName(in) && !IsScrambledSoundName(out)) {
    err << "nimbet-scene: warning: " << out
        << ": the program unscrambles only sounds whose names end in z\n";
  }
  std::string bytes;
  std::string reason;
  if (!ReadWholeFile(in, kMaxSoundBytes, bytes, reason)) return FileTrouble(err, in, reason);
  // The span views the string's own bytes, so ScrambleWaveFile changes them in place and the
  // changed bytes are what get written.
  const std::span<std::uint8_t> file(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  if (!ScrambleWaveFile(file, reason)) return FileTrouble(err, in, reason);
  if (!WriteWholeFile(out, bytes, reason)) return FileTrouble(err, out, reason);
  return kExitSuccess;
}

int Check(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2) return UsageMistake(err, "check takes one FILE");
  SceneCheckResult result;
  std::string reason;
  if (!CheckSceneFile(arguments[1], result, reason)) return FileTrouble(err, arguments[1], reason);
  for (const Finding& finding : result.findings) out << FormatFinding(finding) << "\n";
  // Findings beyond those listed are only counted in unlisted and reported as a number.
  if (result.unlisted > 0) {
    out << arguments[1] << ": " << result.unlisted << " more findings are not listed\n";
  }
  // Any listed finding makes the exit code kExitFindings; unlisted ones alone do not change it.
  return result.findings.empty() ? kExitSuccess : kExitFindings;
}

}  // namespace

int RunSceneTool(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  // No arguments at all prints the help and succeeds.
  if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
    out << kToolHelp;
    return kExitSuccess;
  }
  if (arguments[0] == "--version") {
    out << "nimbet-scene " << NIMBET_VERSION << "\n";
    return kExitSuccess;
  }
  const std::string& command = arguments[0];
  if (command == "dump") return Dump(arguments, out, err);
  if (command == "pack" || command == "unpack") return Convert(arguments, err);
  if (command == "check") return Check(arguments, out, err);
  if (command == "scramble-sound") return ScrambleSound(arguments, err);
  return UsageMistake(err, "unknown command \"" + command + "\"");
}
