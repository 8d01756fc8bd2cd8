// The tray menu's last item, the submenu デスクトップ, with the switches of the character's
// manners on the desktop: click-through and stepping aside for full-screen programs. It goes at
// the menu's end, so the items before it keep their places.
#pragma once

class NimbetViewer;

// With each character window, before the switches are applied (they set their check marks).
void AppendDesktopMenu(NimbetViewer& viewer);
