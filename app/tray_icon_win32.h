// The notification-area icon of the character window, which carries the tray menu: added with
// each character window, removed with it, and added again when the shell's taskbar restarts.
#pragma once

#include <windows.h>

#include <string_view>

class NimbetViewer;

// The icon's mouse events arrive at the window as this message, the mouse message in lParam.
inline constexpr UINT kTrayNotification = WM_USER + 1;

// Adds the icon and loads the tray menu, or removes the icon and destroys the menu.
void SetTrayIcon(NimbetViewer& viewer, HWND window, bool add);

// Adds the icon again, keeping the tray menu as it is.
void RestoreTrayIcon(NimbetViewer& viewer, HWND window);

// A notice from the icon, for what the user should know but need not answer.
void ShowTrayNotice(HWND window, std::string_view title, std::string_view text);

// The message the shell broadcasts when its taskbar has been created again (Explorer restarted):
// every icon it showed is gone and must be added anew.
UINT TaskbarCreatedMessage();
