// nimbet-import on Windows: see import_report.cpp for what it does. The arguments are taken as
// UTF-16, since model names are often Japanese, and handed on as UTF-8; the console is switched
// to UTF-8 to show them. A model dropped onto the exe in Explorer starts it in a console of its
// own, which would close with the report unread, so then it waits for Enter.
#include <windows.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/nimbet_import/import_command.h"
#include "xml/code_pages_win32.h"

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the terminating zero
  return bytes;
}

std::vector<std::string> Utf8Arguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8(wide.get()[i]));
  return arguments;
}

bool OwnsItsConsole() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

int main() {
  SetConsoleOutputCP(CP_UTF8);
  Win32CodePages codePages;
  const int status = RunImport(Utf8Arguments(), std::cout, std::cerr, codePages);
  if (OwnsItsConsole()) {
    std::cout << "Press Enter to close this window." << std::endl;
    std::cin.get();
  }
  return status;
}
