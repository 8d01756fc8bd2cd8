#include "app/menu_commands_win32.h"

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

void MenuCommands::RegisterCommand(int commandId, CommandHandler handler, NimbetViewer& viewer) {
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
  handler->second.function(id, IsChecked(id), *handler->second.viewer);
  return true;
}
