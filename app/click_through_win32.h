// Click-through: the character lets every click fall to the window below (WS_EX_TRANSPARENT on
// the layered window) and stays drawn; while the pointer is over its drawn pixels it is faded, so
// the user sees what lies beneath. Switched with the tray submenu's item and with the hot key
// Ctrl+Alt+N, which still reaches the program when the character takes no click.
#pragma once

#include <windows.h>

class NimbetViewer;

// Ids of the character window's hot key and hover timer.
inline constexpr int kClickThroughHotKey = 1;
inline constexpr UINT_PTR kHoverTimer = 0x4E42;

// With each character window: registers the hot key (a tray notice says so when another program
// holds it) and applies the setting.
void StartClickThrough(NimbetViewer& viewer);
void StopClickThrough(NimbetViewer& viewer);

// The hot key and the tray item: switches click-through over.
void ToggleClickThrough(NimbetViewer& viewer);

// The hover timer, running only while click-through is on: fades the character under the
// pointer, or shows it whole again when the pointer leaves its pixels.
void OnHoverTimer(NimbetViewer& viewer);
