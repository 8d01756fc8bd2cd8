// The menu commands and their registration on the tray and popup menus.
#pragma once

class NimbetViewer;

// Registers every command on its menu. Registration is repeated for each window; an id keeps
// its first handler.
void RegisterMenuCommands(NimbetViewer& viewer);
