// The tray menu's anti-aliasing and display-size submenus: their items from the current window's
// pixel formats and the display sizes, their check marks, and the commands that rebuild the
// window with another format or size.
#pragma once

class NimbetViewer;

// Fills both submenus of the freshly loaded tray menu and registers their commands.
void FillSizeMenus(NimbetViewer& viewer);
