// nimbet-probe-echo: a stand-in GUI program for the harness's own tests. It receives its command
// line the way the mascot does (WinMain's lpCmdLine) and writes what it got to command_line.json in
// its working directory:
//   {"command_line":"..","tail":"..","lp_cmd_line":"hex"}
// "command_line" is GetCommandLineW(), "tail" the wide text after the program name, cut the way
// the C runtime cuts lpCmdLine, and "lp_cmd_line" the bytes WinMain received (ANSI code page).
// It then exits with code 300, above 255, so a test sees whether exit codes arrive whole.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT kExitCode = 300;

// The C runtime's rule for lpCmdLine: skip the program name (quotes group spaces), then blanks.
const wchar_t* CommandLineTail(const wchar_t* commandLine) {
  bool quoted = false;
  while (*commandLine > L' ' || (*commandLine && quoted)) {
    if (*commandLine == L'"') quoted = !quoted;
    ++commandLine;
  }
  while (*commandLine && *commandLine <= L' ') ++commandLine;
  return commandLine;
}

std::string JsonString(const wchar_t* text) {
  std::string json = "\"";
  for (; *text; ++text) {
    char unit[8];
    if (*text == L'"' || *text == L'\\') {
      std::snprintf(unit, sizeof unit, "\\%c", static_cast<char>(*text));
    } else if (*text >= 0x20 && *text < 0x7F) {
      std::snprintf(unit, sizeof unit, "%c", static_cast<char>(*text));
    } else {
      std::snprintf(unit, sizeof unit, "\\u%04x", static_cast<unsigned>(*text));
    }
    json += unit;
  }
  return json + "\"";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
  std::string hex;
  for (const char* next = lpCmdLine; *next; ++next) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(*next));
    hex += pair;
  }
  const wchar_t* commandLine = GetCommandLineW();
  const std::string json = "{\"command_line\":" + JsonString(commandLine) +
                           ",\"tail\":" + JsonString(CommandLineTail(commandLine)) +
                           ",\"lp_cmd_line\":\"" + hex + "\"}\n";
  HANDLE file = CreateFileW(L"command_line.json", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, json.data(), static_cast<DWORD>(json.size()), &written, nullptr);
  CloseHandle(file);
  return static_cast<int>(kExitCode);
}
