/*
 * Fills the tray menu's anti-aliasing and display-size submenus from the viewer's pixel formats
 * and display sizes. Item i gets the command id base plus i, so each command handler finds its
 * entry again by subtracting that base. Choosing an entry other than the current one stores it in
 * the settings and sets runState to Rebuild; the window itself is made again later. FillSizeMenus
 * must run after the tray menu is loaded, and it does nothing when there is no menu.
 */
#include "app/size_menus_win32.h"

#include <cmath>

#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"

namespace {

// Positions of the two submenus in the tray menu.
constexpr int kAntialiasingPosition = 7;
constexpr int kDisplaySizePosition = 8;

// The window is made again where it stands; the next window turn reads the settings.
void RebuildWindow(NimbetViewer& viewer) { viewer.runState = Rebuild; }

// The index is checked against the list because the id comes from a menu command. Picking the
// format already in use changes nothing.
void AntialiasingCommand(int id, bool, NimbetViewer& viewer) {
  const int index = id - ID_ANTIALIASING_FIRST;
  if (index < 0 || index >= static_cast<int>(viewer.pixelFormats.size())) return;
  const PixelFormatEntry& entry = viewer.pixelFormats[static_cast<std::size_t>(index)];
  if (entry.pixelFormat == viewer.pixelFormat) return;
  viewer.settings.factor_aa = entry.samples;
  RebuildWindow(viewer);
}

void DisplaySizeCommand(int id, bool, NimbetViewer& viewer) {
  const int index = id - ID_DISPLAY_SIZE_FIRST;
  if (index < 0 || index >= static_cast<int>(viewer.displaySizes.size())) return;
  const float factor = viewer.displaySizes[static_cast<std::size_t>(index)].factor;
  // Factors within 0.000001 of the current one count as the same size, so float rounding does not
  // cause a rebuild.
  if (std::fabs(factor - viewer.sizeFactor) < 0.000001f) return;
  // The setting holds tenths: a factor of 1.5 is stored as 15.
  viewer.settings.factor_size = static_cast<std::int32_t>(static_cast<double>(factor) * 10.0);
  RebuildWindow(viewer);
}

// The resource holds the first item ("なし"): the other formats follow it.
void FillAntialiasingMenu(NimbetViewer& viewer) {
  MenuCommands& tray = viewer.trayMenu;
  for (std::size_t index = 0; index < viewer.pixelFormats.size(); ++index) {
    const int id = ID_ANTIALIASING_FIRST + static_cast<int>(index);
    const PixelFormatEntry& entry = viewer.pixelFormats[index];
    if (index > 0) tray.InsertItem(kAntialiasingPosition, id, entry.label);
    tray.RegisterCommand(id, AntialiasingCommand, viewer);
    // The check mark follows the format the window has now, not the stored setting.
    if (entry.pixelFormat == viewer.pixelFormat) tray.SetChecked(id, true);
  }
}

// The resource's one item takes the first size's text.
void FillDisplaySizeMenu(NimbetViewer& viewer) {
  MenuCommands& tray = viewer.trayMenu;
  // The checked item is found by the current factor rather than by a stored index.
  const int checkedIndex = DisplaySizeIndexOf(viewer.displaySizes, viewer.sizeFactor);
  for (std::size_t index = 0; index < viewer.displaySizes.size(); ++index) {
    const int id = ID_DISPLAY_SIZE_FIRST + static_cast<int>(index);
    const std::string& label = viewer.displaySizes[index].label;
    if (index == 0) {
      tray.SetItemText(id, label);
    } else {
      tray.InsertItem(kDisplaySizePosition, id, label);
    }
    tray.RegisterCommand(id, DisplaySizeCommand, viewer);
    if (static_cast<int>(index) == checkedIndex) tray.SetChecked(id, true);
  }
}

}  // namespace

void FillSizeMenus(NimbetViewer& viewer) {
  if (!viewer.trayMenu.menu()) return;
  FillAntialiasingMenu(viewer);
  FillDisplaySizeMenu(viewer);
}
