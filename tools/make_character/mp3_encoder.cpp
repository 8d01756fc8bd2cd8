#include "tools/make_character/mp3_encoder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <system_error>

extern char** environ;

namespace {

// Runs a program found on PATH with these arguments and waits for it; its exit status, or -1
// when it could not be started or did not exit normally.
int RunProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

std::string WriteMp3File(const std::vector<std::uint8_t>& wave, const std::filesystem::path& mp3) {
  const std::filesystem::path source = mp3.string() + ".source.wav";
  {
    std::ofstream file(source, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    if (!file) return source.string() + ": cannot be written";
  }
  // 48 kbit/s: a 22.05 kHz mono sound becomes MPEG-2 Layer III.
  const int status = RunProgram({"lame", "--quiet", "-b", "48", "--id3v2-only", "--tt",
                                 "Nimbet", source.string(), mp3.string()});
  std::error_code ignored;
  std::filesystem::remove(source, ignored);
  if (status != 0) {
    return mp3.string() + ": the MP3 encoder \"lame\" " +
           (status < 0 ? "could not be run (is it installed?)" : "failed");
  }
  return {};
}
