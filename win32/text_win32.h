// The program's texts are Shift-JIS (code page 932) whatever the system's ANSI code page is, so
// everything shown goes through an explicit conversion and the wide Windows functions.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WidenShiftJis(std::string_view text);
// Text from the system's ANSI functions (the command line, ANSI file names) is in its ANSI code
// page instead.
std::wstring WidenAnsi(std::string_view text);

// MessageBox with Shift-JIS text and caption.
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT flags);

// The flags of the boxes that report a failure at start-up: they have no owner window.
inline constexpr UINT kStartupFailureBox = MB_TOPMOST | MB_SETFOREGROUND | MB_TASKMODAL;
