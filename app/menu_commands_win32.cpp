/*
 * Wraps a menu resource that is loaded and destroyed with each character window: Load keeps the
 * resource handle for destruction and shows its first submenu, and item edits and check marks act
 * on that shown submenu by command id. Handlers live in a map keyed by the 16-bit command id,
 * apart from the loaded menu. So Dispatch still runs them before Load or after Unload, and then
 * reads every check mark as unchecked.
 */
#include "app/menu_commands_win32.h"

#include <string>

#include "win32/text_win32.h"

void InsertCommandItem(HMENU menu, int commandId, std::string_view text) {
  std::wstring wideText = WidenShiftJis(text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_STRING;
  item.fType = MFT_STRING;
  item.wID = static_cast<UINT>(commandId);
  item.dwTypeData = wideText.data();
  // Looked up by command, the next id would be searched in submenus too; without it the item is
  // appended explicitly rather than relying on what a failed lookup does.
  const auto next = static_cast<UINT>(commandId + 1);
  if (GetMenuState(menu, next, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
    InsertMenuItemW(menu, next, FALSE, &item);
  } else {
    // By position with TRUE, a position equal to the item count appends the item at the end.
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &item);
  }
}

void MenuCommands::Load(HINSTANCE instance) {
  Unload();
  loaded_ = LoadMenuW(instance, MAKEINTRESOURCEW(resourceId_));
  if (loaded_) menu_ = GetSubMenu(loaded_, 0);
}

void MenuCommands::Unload() {
  if (!loaded_) return;
  DestroyMenu(loaded_);  // destroys its submenus with it
  loaded_ = nullptr;
  menu_ = nullptr;
}

HMENU MenuCommands::FindSubmenu(const std::vector<int>& path) const {
  HMENU submenu = menu_;
  for (const int position : path) {
    if (!submenu) break;
    // A position that holds no submenu gives null, which stops the descent at the next level.
    submenu = GetSubMenu(submenu, position);
  }
  return submenu;
}

void MenuCommands::InsertItem(int position, int commandId, std::string_view text) {
  if (HMENU submenu = FindSubmenu({position})) InsertCommandItem(submenu, commandId, text);
}

void MenuCommands::SetItemText(int commandId, std::string_view text) {
  if (!menu_) return;
  std::wstring wideText = WidenShiftJis(text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = wideText.data();
  SetMenuItemInfoW(menu_, static_cast<UINT>(commandId), FALSE, &item);
}

void MenuCommands::RegisterCommand(int commandId, CommandHandler handler, NimbetViewer& viewer) {
  // The id is cut to 16 bits, the same key that Dispatch takes from the message's low word.
  handlers_.try_emplace(static_cast<std::uint16_t>(commandId), Handler{handler, &viewer});
}

void MenuCommands::SetChecked(int commandId, bool checked) {
  if (!menu_) return;
  CheckMenuItem(menu_, static_cast<UINT>(commandId),
                MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool MenuCommands::IsChecked(int commandId) const {
  if (!menu_) return false;
  const UINT state = GetMenuState(menu_, static_cast<UINT>(commandId), MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

bool MenuCommands::Dispatch(WPARAM commandId) {
  const auto id = static_cast<std::uint16_t>(LOWORD(commandId));
  const auto handler = handlers_.find(id);
  if (handler == handlers_.end()) return false;
  // The check mark is read before the handler runs, so the handler sees the state from before the
  // click and sets the new one itself.
  handler->second.function(id, IsChecked(id), *handler->second.viewer);
  return true;
}
