// The menu commands and their registration on the tray and popup menus.
#pragma once

class NimbetViewer;
struct ViewerSettings;

// Registers every command on its menu. Registration is repeated for each window; an id keeps
// its first handler.
void RegisterMenuCommands(NimbetViewer& viewer);

// The viewer's settings brought up to date for saving: the flags from the tray menu's check
// marks, the window's position and the character's turn.
const ViewerSettings& CurrentSettings(NimbetViewer& viewer);
