// The popup menu's costume submenu on Win32: real submenus for the equipment tree's categories,
// and the command that switches an item.
#pragma once

class NimbetViewer;

// Adds the costume submenu to the freshly loaded popup menu when the character has equipment,
// registering its commands.
void AddEquipmentMenu(NimbetViewer& viewer);
