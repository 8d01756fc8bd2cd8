#include "app/startup_shortcut_win32.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "app/text_win32.h"

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
struct ComReleaser {
  Interface* pointer = nullptr;
  ~ComReleaser() {
    if (pointer) pointer->Release();
  }
};

std::string CurrentDirectory() {
  char directory[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
  return length > 0 && length < MAX_PATH ? std::string(directory, length) : std::string();
}

bool StartedFromCdRom(const std::string& directory) {
  if (directory.size() < 3) return false;
  return GetDriveTypeA(directory.substr(0, 3).c_str()) == DRIVE_CDROM;
}

std::string StartupFolder() {
  LPITEMIDLIST location = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &location))) return {};
  char folder[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListA(location, folder) != FALSE;
  CoTaskMemFree(location);
  return found ? std::string(folder) : std::string();
}

// The shell link needs COM on this thread for as long as it lives.
void CreateShortcut(const std::string& target, const std::string& workingDirectory,
                    const std::string& arguments, const std::string& linkPath) {
  const HRESULT initialised = CoInitialize(nullptr);
  {
    ComReleaser<IShellLinkA> link;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkA, reinterpret_cast<void**>(&link.pointer)))) {
      link.pointer->SetPath(target.c_str());
      link.pointer->SetDescription("Nimbetへのショートカット");
      link.pointer->SetWorkingDirectory(workingDirectory.c_str());
      link.pointer->SetArguments(arguments.c_str());
      ComReleaser<IPersistFile> file;
      if (SUCCEEDED(link.pointer->QueryInterface(IID_IPersistFile,
                                                 reinterpret_cast<void**>(&file.pointer)))) {
        wchar_t widePath[MAX_PATH] = {};
        if (MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, MAX_PATH) > 0) {
          file.pointer->Save(widePath, TRUE);
        }
      }
    }
  }
  if (SUCCEEDED(initialised)) CoUninitialize();
}

}  // namespace

void ToggleStartupShortcut(const std::string& sceneFilePath) {
  const std::string directory = CurrentDirectory();
  if (StartedFromCdRom(directory)) {
    ShowMessageBox(nullptr, "CD起動なので、スタートアップへのショートカットは登録できません。",
                   "ERROR", MB_OK);
    return;
  }
  const std::string folder = StartupFolder();
  if (folder.empty()) return;
  const std::string linkPath = folder + "\\Nimbet.lnk";
  const HANDLE existing = CreateFileA(linkPath.c_str(), 0, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    CloseHandle(existing);
    DeleteFileA(linkPath.c_str());
    return;
  }
  CreateShortcut(directory + "\\Nimbet.exe", directory, sceneFilePath, linkPath);
}
