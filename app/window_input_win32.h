// The character window's input, as its window procedure hands it on: the caption drag with its
// double-click, the right-button turn and action pick, posing a selected joint, the key
// commands, the tray icon's notifications and the new-mail message. A handler that returns a
// result has answered the message; otherwise the default procedure sees it too.
#pragma once

#include <windows.h>

#include <optional>

class NimbetViewer;

// [SECTION] Mouse (mouse_input_win32.cpp)
std::optional<LRESULT> OnHitTest(NimbetViewer& viewer, LPARAM lParam);
void OnMouseMove(NimbetViewer& viewer, WPARAM wParam, LPARAM lParam);
void OnLeftButtonDown(NimbetViewer& viewer, HWND window, LPARAM lParam);
void OnLeftDoubleClick(NimbetViewer& viewer, LPARAM lParam);
void OnRightButtonDown(NimbetViewer& viewer, HWND window, WPARAM wParam, LPARAM lParam);
void OnButtonUp(NimbetViewer& viewer);

// [SECTION] Keys (key_commands_win32.cpp)
void OnKeyDown(NimbetViewer& viewer, WPARAM key);
void OnCharacter(NimbetViewer& viewer, WPARAM character);

// [SECTION] Shell (shell_notifications_win32.cpp)
std::optional<LRESULT> OnTrayNotification(NimbetViewer& viewer, HWND window, LPARAM lParam);
void OnNewMail(NimbetViewer& viewer, WPARAM count);
