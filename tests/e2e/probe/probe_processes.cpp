// Starting a program with an exact command line, and ending a process.

#include <windows.h>

#include <string>

#include "probe_commands.h"
#include "probe_support.h"

namespace probe {
namespace {

// The harness ends a launched program through the launcher: a line or the end of the launcher's
// standard input. The launcher holds the process handle, so unlike a kill by pid this cannot hit
// another process that reused the id (Wine reuses ids at once), and a harness that dies takes its
// programs with it.
DWORD WINAPI StopWhenInputEnds(void* process) {
  char line[64];
  DWORD read = 0;
  ReadFile(GetStdHandle(STD_INPUT_HANDLE), line, sizeof line, &read, nullptr);
  TerminateProcess(static_cast<HANDLE>(process), kStoppedExitCode);
  return 0;
}

}  // namespace

// `wine64 prog.exe args` re-quotes every argument, so a test cannot hand a program a command line
// such as `"my scene.glj"` that way. CreateProcessW takes the command line verbatim.
int LaunchProgram(const Options& options) {
  auto exe = options.Text(L"exe");
  const std::wstring watchInput = options.Text(L"watch-stdin").value_or(L"no");
  if (!exe || (watchInput != L"yes" && watchInput != L"no")) return kUsageError;
  // The program name quoted, as Explorer writes it; the program's lpCmdLine is the rest.
  std::wstring commandLine = L"\"" + *exe + L"\"";
  if (auto tail = options.Text(L"command-line"); tail && !tail->empty()) {
    commandLine += L" " + *tail;
  }
  auto cwd = options.Text(L"cwd");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Through the launcher's own standard output, the program's would mix with the lines the
  // harness reads from the launcher: it gets a file of its own.
  HANDLE output = INVALID_HANDLE_VALUE;
  if (auto outputPath = options.Text(L"stdout")) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    output = CreateFileW(outputPath->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
      PrintError("cannot create the output file: error " + std::to_string(GetLastError()));
      return kWin32Failure;
    }
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  const BOOL created = CreateProcessW(exe->c_str(), commandLine.data(), nullptr, nullptr,
                                     output != INVALID_HANDLE_VALUE, 0, nullptr,
                                     cwd ? cwd->c_str() : nullptr, &startup, &process);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (!created) {
    PrintError("CreateProcessW failed with error " + std::to_string(GetLastError()));
    return kWin32Failure;
  }
  CloseHandle(process.hThread);
  JsonObject().Number("pid", process.dwProcessId).Print();
  if (watchInput == L"yes") {
    HANDLE watcher = CreateThread(nullptr, 0, StopWhenInputEnds, process.hProcess, 0, nullptr);
    if (watcher) CloseHandle(watcher);
  }
  // Waiting here hands the harness the full 32-bit exit code, which a Unix exit status would cut
  // to 8 bits.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  JsonObject().Number("exit_code", exitCode).Print();
  return kSuccess;
}

// Wine shuts a desktop down about a second after the last process using it has ended, and the
// next process then waits for a new one: 0.3 s usually, 10 s when it arrives while the old one
// is closing. A process holding on to the desktop between tests avoids both.
int HoldDesktop(const Options&) {
  if (!GetDesktopWindow()) return kWin32Failure;
  char buffer[64];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) &&
         read > 0) {
  }
  return kSuccess;
}

int KillProcess(const Options& options) {
  auto pid = options.Number(L"pid", -1);
  auto exitCode = options.Number(L"exit-code", kStoppedExitCode);
  if (!pid || *pid < 0 || !exitCode) return kUsageError;
  HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
                               FALSE, static_cast<DWORD>(*pid));
  if (!process) return kNotFound;
  // An ended process can still be opened while anyone holds a handle to it.
  DWORD status = 0;
  if (GetExitCodeProcess(process, &status) && status != STILL_ACTIVE) {
    CloseHandle(process);
    return kNotFound;
  }
  const BOOL terminated = TerminateProcess(process, static_cast<UINT>(*exitCode));
  // TerminateProcess returns before the process is gone; the caller expects it gone.
  if (terminated) WaitForSingleObject(process, 5000);
  CloseHandle(process);
  return terminated ? kSuccess : kWin32Failure;
}

}  // namespace probe
