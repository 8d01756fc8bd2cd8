/*
 * Turns the equipment tree into menu calls and maps a command id back to its item. FillEquipment
 * threads one running counter through every recursion and returns it, so item ids stay consecutive
 * across all submenus, and EquipmentItemOfCommand range-checks ids against the item count that
 * numbering covers.
 */
#include "app/equipment_menu.h"

std::int32_t FillEquipment(const MenuPath& path, EquipmentCategory& category,
                           std::int32_t counter, EquipmentMenuSink& menu) {
  for (std::int32_t index = 0; index < category.numEquipments(); ++index) {
    EquipmentBase* child = category.Child(index);
    if (auto* item = dynamic_cast<EquipmentItem*>(child)) {
      item->id = kFirstEquipmentCommand + counter;
      menu.AddItem(path, item->id, item->name, category.IsSelected(item->name));
      ++counter;
    } else if (auto* subcategory = dynamic_cast<EquipmentCategory*>(child)) {
      menu.AddSubmenu(path, index, subcategory->name);
      MenuPath subpath = path;
      subpath.push_back(index);
      counter = FillEquipment(subpath, *subcategory, counter, menu);
    }
  }
  return counter;
}

EquipmentItem* EquipmentItemOfCommand(EquipmentCategory& root, int commandId) {
  // Ids outside the consecutive block the walk handed out are rejected before the tree is
  // searched.
  if (commandId < kFirstEquipmentCommand ||
      commandId >= kFirstEquipmentCommand + root.CountItems()) {
    return nullptr;
  }
  return root.FindItem(commandId);
}
