// The program's entry point and its one viewer.
#include <windows.h>

#include <string>

#include "app/command_line.h"
#include "app/nimbet_viewer_win32.h"
#include "app/program_paths_win32.h"

namespace {

NimbetViewer theViewer;

constexpr wchar_t kBundledCharacterFolder[] = L"\\character";

std::wstring ProgramFolder() {
  const std::wstring path = ProgramPath();
  const size_t separator = path.find_last_of(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// A double-click on Nimbet.exe in the release folder starts it in that folder, which holds the
// program and the default character's folder but no scene: the program then runs in the
// character's folder. Started anywhere else, or with a scene there, it reads what it was given.
void EnterBundledCharacterWhenStartedBesideIt(const std::string& scenePath) {
  if (scenePath != kDefaultScenePath ||
      GetFileAttributesA(kDefaultScenePath) != INVALID_FILE_ATTRIBUTES) {
    return;
  }
  const std::wstring programFolder = ProgramFolder();
  if (programFolder.empty() || lstrcmpiW(programFolder.c_str(), CurrentDirectory().c_str()) != 0) {
    return;
  }
  const std::wstring character = programFolder + kBundledCharacterFolder;
  if (GetFileAttributesW((character + L"\\data.glj").c_str()) != INVALID_FILE_ATTRIBUTES) {
    SetCurrentDirectoryW(character.c_str());
  }
}

}  // namespace

NimbetViewerIF* GetViewer() { return &theViewer; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  theViewer.instance = instance;
  const std::string scenePath = ScenePathFromCommandLine(commandLine);
  EnterBundledCharacterWhenStartedBesideIt(scenePath);
  RunViewer(theViewer, scenePath);
  return 0;
}
