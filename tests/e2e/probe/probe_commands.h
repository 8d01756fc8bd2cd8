// The probe's commands, one function each: they read their options, print their results as JSON
// lines and return the probe's exit code. nimbet_probe.cpp documents the command line.
#pragma once

namespace probe {

class Options;

// probe_windows.cpp
int ListWindows(const Options& options);
int PrintWindowRect(const Options& options);
int PrintMessageBox(const Options& options);
int PressMessageBoxButton(const Options& options);
int PostWindowMessage(const Options& options);
int SendWindowMessage(const Options& options);
int ReadDialog(const Options& options);
int SetDialogItem(const Options& options);

// probe_stand_ins.cpp
int ShowMessageBox(const Options& options);
int ShowTestWindow(const Options& options);

// probe_processes.cpp
int LaunchProgram(const Options& options);
int HoldDesktop(const Options& options);
int KillProcess(const Options& options);

// probe_input.cpp
int ReleaseMouseButtons(const Options& options);

// probe_registry.cpp
int ReadRegistryValues(const Options& options);
int WriteRegistryValue(const Options& options);
int DeleteRegistryKey(const Options& options);

// probe_shell_link.cpp
int ReadShellLink(const Options& options);

}  // namespace probe
