#include "app/startup_shortcut_win32.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "app/program_paths_win32.h"
#include "win32/com_releaser_win32.h"
#include "win32/text_win32.h"

// The link is written through the wide interface: its description is a Japanese text of the
// program's own, which the ANSI interface would pass through whatever the system's ANSI code page
// is. The paths are taken in their wide form from the system for the same reason.

namespace {

bool StartedFromCdRom(const std::wstring& directory) {
  if (directory.size() < 3) return false;
  return GetDriveTypeW(directory.substr(0, 3).c_str()) == DRIVE_CDROM;
}

// The working directory's Nimbet.exe, where the program sits in its character's folder; otherwise
// the running program itself, which an installed or unpacked release keeps beside the character
// folder it runs in, not inside it: a link to a Nimbet.exe that is not there would lead nowhere.
std::wstring ProgramToStart(const std::wstring& directory) {
  const std::wstring besideScene = directory + L"\\Nimbet.exe";
  if (GetFileAttributesW(besideScene.c_str()) != INVALID_FILE_ATTRIBUTES) return besideScene;
  const std::wstring running = ProgramPath();
  return running.empty() ? besideScene : running;
}

std::wstring StartupFolder() {
  LPITEMIDLIST location = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &location))) return {};
  wchar_t folder[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListW(location, folder) != FALSE;
  CoTaskMemFree(location);
  return found ? std::wstring(folder) : std::wstring();
}

struct ShortcutTexts {
  std::wstring target;
  std::wstring workingDirectory;
  std::wstring arguments;
  std::wstring description;
};

// The shell link needs COM on this thread for as long as it lives.
void CreateShortcut(const ShortcutTexts& texts, const std::wstring& linkPath) {
  const HRESULT initialised = CoInitialize(nullptr);
  {
    ComReleaser<IShellLinkW> link;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkW, reinterpret_cast<void**>(&link.pointer)))) {
      link.pointer->SetPath(texts.target.c_str());
      link.pointer->SetDescription(texts.description.c_str());
      link.pointer->SetWorkingDirectory(texts.workingDirectory.c_str());
      link.pointer->SetArguments(texts.arguments.c_str());
      ComReleaser<IPersistFile> file;
      if (SUCCEEDED(link.pointer->QueryInterface(IID_IPersistFile,
                                                 reinterpret_cast<void**>(&file.pointer)))) {
        file.pointer->Save(linkPath.c_str(), TRUE);
      }
    }
  }
  if (SUCCEEDED(initialised)) CoUninitialize();
}

}  // namespace

void ToggleStartupShortcut(const std::string& sceneFilePath) {
  const std::wstring directory = CurrentDirectory();
  if (StartedFromCdRom(directory)) {
    ShowMessageBox(nullptr, "CD起動なので、スタートアップへのショートカットは登録できません。",
                   "ERROR", MB_OK);
    return;
  }
  const std::wstring folder = StartupFolder();
  if (folder.empty()) return;
  const std::wstring linkPath = folder + L"\\Nimbet.lnk";
  const HANDLE existing = CreateFileW(linkPath.c_str(), 0, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    CloseHandle(existing);
    DeleteFileW(linkPath.c_str());
    return;
  }
  // The scene path came in through the ANSI command line, so it is in the ANSI code page.
  CreateShortcut({ProgramToStart(directory), directory, WidenAnsi(sceneFilePath),
                  WidenShiftJis("Nimbetへのショートカット")},
                 linkPath);
}
