// nimbet-probe: the end-to-end tests' hands and eyes inside Wine. X11 tools see windows only as
// pixels and X ids; this console program sees them as Win32 does (classes, titles, styles, child
// controls, owning process), reaches the registry, and starts programs with an exact command line.
//
// Usage: nimbet-probe COMMAND [--option VALUE]...
//
//   list       [--class C] [--title T] [--timeout-ms N]
//              One line per matching top-level window:
//              {"hwnd":N,"pid":N,"class":"..","title":"..","rect":[l,t,r,b],"visible":B,
//               "style":N,"ex_style":N}
//   rect       [--class C] [--title T] [--timeout-ms N]
//              {"hwnd":N,"rect":[l,t,r,b]} of the first match.
//   box-read   --title T [--timeout-ms N]
//              Reads a shown message box (class #32770) by exact title:
//              {"hwnd":N,"pid":N,"title":"..","texts":[".."],
//               "buttons":[{"id":N,"text":"..","rect":[l,t,r,b]}]}   (rects in screen pixels)
//   box-press  --title T (--button TEXT | --id N) [--timeout-ms N]
//              Presses a button of that box, by its text ("OK", "&Yes" or "Yes") or control id.
//   post       [--class C] [--title T] --msg N [--wparam N] [--lparam N] [--timeout-ms N]
//   send       the same options; waits at most 5 s for the window to answer: {"result":N}
//   dialog-read --title T [--timeout-ms N]
//              One line per control of a shown dialog (class #32770) by exact title:
//              {"id":N,"class":"..","text":".."}
//   dialog-set --title T --id N --text T [--timeout-ms N]
//              Sets a control's text as typing would (the edit control tells the dialog).
//   launch     --exe PATH [--command-line TEXT] [--cwd DIR] [--watch-stdin yes|no]
//              [--stdout FILE]
//              Starts PATH with the command line "PATH" TEXT (exactly TEXT, no re-quoting), prints
//              {"pid":N}, waits for the program to end and prints {"exit_code":N}. With
//              --watch-stdin yes, a line or the end of standard input ends the program. With
//              --stdout, the program's standard output goes to FILE instead of the launcher's.
//   hold-desktop
//              Stays attached to the Wine desktop until standard input ends, so Wine keeps the
//              desktop (explorer.exe) running between programs.
//   kill       --pid N [--exit-code N]
//              Ends a running process; without --exit-code its exit code is 0x4E494D. Wine
//              reuses process ids at once: prefer ending a launched program through its launcher.
//   release-buttons
//              Releases each mouse button that the Wine desktop still counts as held down (its
//              release went to a program that ended first) and prints {"released":["left",..]}.
//   reg-read   --key K [--name N]
//              One line per value of HKEY_CURRENT_USER\K (or only N; --name "" is the default
//              value): {"name":"..","type":N,"data":"hex"} plus, for REG_SZ / REG_EXPAND_SZ,
//              "text":".." (as stored) and "ansi":"hex" (what RegQueryValueExA returns).
//              A key without values prints nothing and succeeds.
//   reg-write  --key K --name N --type dword|sz|binary --data D
//              D is a number for dword, text for sz, hex bytes for binary.
//   reg-delete --key K      Deletes the key with everything below it.
//   link-read  --path P
//              Reads a shell link (.lnk) through IShellLinkW:
//              {"path":"..","target":"..","arguments":"..","working_directory":"..",
//               "description":".."}
//   show-box   --title T --text T [--buttons ok|okcancel|yesno]
//              Shows a message box; once it is closed, prints {"result":N} (IDOK 1, IDCANCEL 2,
//              IDYES 6, IDNO 7) and exits with N.
//   show-window --title T [--x N --y N --width N --height N] [--colour 0xRRGGBB] [--ex-style N]
//              [--alpha 0-255]
//              Shows a popup of class NimbetProbeWindow filled with the colour (a layered one
//              with that constant opacity, which only a compositor blends). A left drag moves
//              it (the whole window is caption), so does a right drag (with capture, applied at
//              the button-up); a key press closes it, and the exit code is the key's virtual-key
//              code.
//
// Numbers are decimal or 0x-hexadecimal. Paths are Windows paths (Z:\tmp\... for Unix ones).
// Every text option may carry \uXXXX escapes, decoded here: `wine64 prog args` converts its
// arguments with the Unix locale, which loses non-ASCII text under the C locale, so callers send
// such text escaped (and a backslash as \u005c where \u could follow it). Output is ASCII JSON,
// one object per line, with non-ASCII characters as \uXXXX escapes, for the same reason.
//
// Exit codes: 0 success, 1 window, box, button, process, key or value not found (commands that
// look for a window keep looking for --timeout-ms, 0 by default), 2 usage error, 3 a Win32 call
// failed.

#include <windows.h>

#include <shellapi.h>

#include <map>
#include <string>

#include "probe_commands.h"
#include "probe_support.h"

int main() {
  using namespace probe;
  // Wine fills main's argv in the ANSI code page; the wide command line loses nothing.
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words || count < 2) {
    PrintError("usage: nimbet-probe COMMAND [--option value]... (see nimbet_probe.cpp)");
    return kUsageError;
  }
  static const std::map<std::wstring, int (*)(const Options&)> kCommands = {
      {L"list", ListWindows},
      {L"rect", PrintWindowRect},
      {L"box-read", PrintMessageBox},
      {L"box-press", PressMessageBoxButton},
      {L"post", PostWindowMessage},
      {L"send", SendWindowMessage},
      {L"dialog-read", ReadDialog},
      {L"dialog-set", SetDialogItem},
      {L"show-box", ShowMessageBox},
      {L"show-window", ShowTestWindow},
      {L"launch", LaunchProgram},
      {L"hold-desktop", HoldDesktop},
      {L"kill", KillProcess},
      {L"release-buttons", ReleaseMouseButtons},
      {L"reg-read", ReadRegistryValues},
      {L"reg-write", WriteRegistryValue},
      {L"reg-delete", DeleteRegistryKey},
      {L"link-read", ReadShellLink},
  };
  auto command = kCommands.find(words[1]);
  if (command == kCommands.end()) {
    PrintError("unknown command");
    return kUsageError;
  }
  Options options;
  if (!options.Parse(count - 2, words + 2)) return kUsageError;
  if (!options.Number(L"timeout-ms", 0)) {
    PrintError("--timeout-ms is not a number");
    return kUsageError;
  }
  const int result = command->second(options);
  if (result == kUsageError) PrintError("missing or malformed option");
  return result;
}
