// One menu of the character window: loaded from a menu resource, its check marks, and the
// handlers of its command ids. The handlers outlive the loaded menu, which the window cycle
// loads and destroys with each character window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

class NimbetViewer;

using CommandHandler = void (*)(int commandId, bool checked, NimbetViewer& viewer);

class MenuCommands {
 public:
  explicit MenuCommands(int resourceId) : resourceId_(resourceId) {}
  ~MenuCommands() { Unload(); }
  MenuCommands(const MenuCommands&) = delete;
  MenuCommands& operator=(const MenuCommands&) = delete;

  void Load(HINSTANCE instance);
  void Unload();
  HMENU menu() const { return menu_; }

  // The submenu reached from the shown menu by these positions, level by level; the shown menu
  // for an empty path, null when a level is missing.
  HMENU FindSubmenu(const std::vector<int>& path) const;

  // Adds a command item to the submenu at this position of the shown menu, when there is one.
  void InsertItem(int position, int commandId, std::string_view text);
  void SetItemText(int commandId, std::string_view text);

  // An id that already has a handler keeps its first one.
  void RegisterCommand(int commandId, CommandHandler handler, NimbetViewer& viewer);

  // Both do nothing, or answer unchecked, while the menu is not loaded or lacks the item.
  void SetChecked(int commandId, bool checked);
  bool IsChecked(int commandId) const;

  // Runs the handler of the low 16 bits of the id with the item's check mark; false when this
  // menu has no handler for it.
  bool Dispatch(WPARAM commandId);

 private:
  struct Handler {
    CommandHandler function;
    NimbetViewer* viewer;
  };

  int resourceId_;
  HMENU loaded_ = nullptr;  // the menu resource as loaded
  HMENU menu_ = nullptr;    // its first submenu: the menu that is shown
  std::map<std::uint16_t, Handler> handlers_;
};

// Puts a command item with Shift-JIS text into the menu before the item whose id is one greater,
// or at its end when there is none: items added in increasing id order follow each other.
void InsertCommandItem(HMENU menu, int commandId, std::string_view text);
