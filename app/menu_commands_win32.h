// One menu of the character window: loaded from a menu resource, its check marks, and the
// handlers of its command ids. The handlers outlive the loaded menu, which the window cycle
// loads and destroys with each character window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>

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
