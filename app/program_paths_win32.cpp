/*
 * Fills a MAX_PATH buffer from the system and returns empty when the call fails (length zero) or
 * the path does not fit (length MAX_PATH or more).
 */
#include "app/program_paths_win32.h"

#include <windows.h>

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

std::wstring CurrentDirectory() {
  wchar_t directory[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, directory);
  return length > 0 && length < MAX_PATH ? std::wstring(directory, length) : std::wstring();
}
