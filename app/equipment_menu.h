// The costume submenu of the popup menu, built from the equipment tree, and what choosing one of
// its items does. The walk is portable; the menu it fills is behind EquipmentMenuSink, which the
// Win32 layer implements with real submenus and a recording fake implements in the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/equipment.h"

inline constexpr std::int32_t kFirstEquipmentCommand = 40400;

// A submenu is named by its path: the positions of the nested submenus from the costume
// submenu down; an empty path is the costume submenu itself.
using MenuPath = std::vector<int>;

class EquipmentMenuSink {
 public:
  virtual ~EquipmentMenuSink() = default;
  // Appends a command item to the submenu at path.
  virtual void AddItem(const MenuPath& path, std::int32_t commandId, const std::string& text,
                       bool checked) = 0;
  // Puts an empty submenu at position of the submenu at path.
  virtual void AddSubmenu(const MenuPath& path, int position, const std::string& text) = 0;
};

// Adds the category's children to the submenu at path, depth first: each item gets the command
// id kFirstEquipmentCommand + counter (stored in the item) and a check mark when its category
// selects it; each subcategory becomes a submenu at its index. Returns the counter after the
// last item.
std::int32_t FillEquipment(const MenuPath& path, EquipmentCategory& category,
                           std::int32_t counter, EquipmentMenuSink& menu);

// The item of a costume command; null for an id that names none.
EquipmentItem* EquipmentItemOfCommand(EquipmentCategory& root, int commandId);

// The user chose the costume command: its category toggles the item and the meshes follow the
// new selection. False, changing nothing, for an id that names no item.
template <typename MeshPointers>
bool ChooseEquipment(EquipmentCategory& root, int commandId, MeshPointers& meshes) {
  EquipmentItem* item = EquipmentItemOfCommand(root, commandId);
  if (item == nullptr || item->parent == nullptr) return false;
  item->parent->Toggle(item->name);
  ApplyEquipment(root, meshes);
  return true;
}
