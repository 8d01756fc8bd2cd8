// The notification-area icon of the character window, which carries the tray menu: its menu is
// loaded with each character window and its icon added once the window shows its first frame;
// both go with the window, and the icon comes again when the shell's taskbar restarts.
#pragma once

#include <windows.h>

#include <string_view>

class NimbetViewer;

// The icon's mouse events arrive at the window as this message, the mouse message in lParam.
inline constexpr UINT kTrayNotification = WM_USER + 1;

// Loads the tray menu, which the menu commands fill before the icon shows.
void LoadTrayMenu(NimbetViewer& viewer);

// Adds the icon for the loaded menu; also again after the taskbar restarted.
void AddTrayIcon(NimbetViewer& viewer, HWND window);

// Removes the icon and destroys the menu.
void RemoveTrayIcon(NimbetViewer& viewer, HWND window);

// A notice from the icon, for what the user should know but need not answer.
void ShowTrayNotice(HWND window, std::string_view title, std::string_view text);

// The message the shell broadcasts when its taskbar has been created again (Explorer restarted):
// every icon it showed is gone and must be added anew.
UINT TaskbarCreatedMessage();
