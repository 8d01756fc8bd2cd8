// A shell link (.lnk) read back through the shell's own wide interface, so that a test sees its
// texts exactly as Windows would show them, whatever code page wrote them.

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>

#include "probe_commands.h"
#include "probe_support.h"
#include "win32/com_releaser_win32.h"

namespace probe {
namespace {

// The link's texts are at most MAX_PATH characters (INFOTIPSIZE for the description).
template <typename Getter>
std::wstring LinkText(Getter get) {
  wchar_t text[INFOTIPSIZE] = {};
  if (FAILED(get(text, static_cast<int>(std::size(text))))) return {};
  return text;
}

int PrintLink(IShellLinkW& link, const std::wstring& path) {
  JsonObject json;
  json.Text("path", path);
  json.Text("target", LinkText([&](wchar_t* text, int size) {
    return link.GetPath(text, size, nullptr, 0);
  }));
  json.Text("arguments", LinkText([&](wchar_t* text, int size) {
    return link.GetArguments(text, size);
  }));
  json.Text("working_directory", LinkText([&](wchar_t* text, int size) {
    return link.GetWorkingDirectory(text, size);
  }));
  json.Text("description", LinkText([&](wchar_t* text, int size) {
    return link.GetDescription(text, size);
  }));
  json.Print();
  return kSuccess;
}

}  // namespace

int ReadShellLink(const Options& options) {
  const auto path = options.Text(L"path");
  if (!path) return kUsageError;
  if (GetFileAttributesW(path->c_str()) == INVALID_FILE_ATTRIBUTES) return kNotFound;
  if (FAILED(CoInitialize(nullptr))) {
    PrintError("CoInitialize failed");
    return kWin32Failure;
  }
  int result = kWin32Failure;
  {
    ComReleaser<IShellLinkW> link;
    ComReleaser<IPersistFile> file;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkW, reinterpret_cast<void**>(&link.pointer))) &&
        SUCCEEDED(link.pointer->QueryInterface(IID_IPersistFile,
                                               reinterpret_cast<void**>(&file.pointer))) &&
        SUCCEEDED(file.pointer->Load(path->c_str(), STGM_READ))) {
      result = PrintLink(*link.pointer, *path);
    } else {
      PrintError("the shell link could not be loaded");
    }
  }
  CoUninitialize();
  return result;
}

}  // namespace probe
