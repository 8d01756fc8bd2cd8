// The start-up shortcut: "Nimbet.lnk" in the user's Startup folder, starting this Nimbet.exe in
// the same working directory with the same scene file.
#pragma once

#include <string>

// Removes the shortcut when it exists, creates it otherwise. A program started from a CD-ROM
// refuses with a message box; other failures leave no shortcut and say nothing.
void ToggleStartupShortcut(const std::string& sceneFilePath);
