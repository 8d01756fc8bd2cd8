/*
 * Builds the equipment tree as a composite: an item answers counts and id lookups for itself, and
 * a category sums or searches its children in file order. Selection lives in each category as a
 * set of item names, which Toggle changes according to that category's select mode. AssignItemIds
 * numbers the items depth first. CollectEquipmentMeshNames walks the tree and gathers the meshes
 * of every item and of the selected items, which the header's ApplyEquipment turns into
 * visibility.
 */
#include "scene/equipment.h"

#include <utility>

EquipmentBase::EquipmentBase(std::string nodeName, EquipmentCategory* parentCategory)
    : parent(parentCategory), name(std::move(nodeName)) {}

EquipmentItem::EquipmentItem(std::string itemName, EquipmentCategory* parentCategory)
    : EquipmentBase(std::move(itemName), parentCategory) {}

// An item counts itself, so a category's total is its number of leaves.
std::int32_t EquipmentItem::CountItems() const { return 1; }

EquipmentItem* EquipmentItem::FindItem(int commandId) {
  return id == commandId ? this : nullptr;
}

EquipmentCategory::EquipmentCategory(std::string categoryName, EquipmentCategory* parentCategory)
    : EquipmentBase(std::move(categoryName), parentCategory) {}

std::int32_t EquipmentCategory::CountItems() const {
  std::int32_t count = 0;
  for (const auto& child : children) count += child->CountItems();
  return count;
}

EquipmentItem* EquipmentCategory::FindItem(int commandId) {
  for (const auto& child : children) {
    // Depth first in file order, so when two items share an id the earliest one is returned.
    if (EquipmentItem* item = child->FindItem(commandId)) return item;
  }
  return nullptr;
}

std::int32_t EquipmentCategory::numEquipments() const {
  return static_cast<std::int32_t>(children.size());
}

EquipmentBase* EquipmentCategory::Child(std::int32_t index) const {
  // The range is checked before the index is converted to unsigned.
  if (index < 0 || index >= numEquipments()) return nullptr;
  return children[static_cast<std::size_t>(index)].get();
}

void EquipmentCategory::AddChild(std::unique_ptr<EquipmentBase> child) {
  // A null child is dropped rather than stored.
  if (child != nullptr) children.push_back(std::move(child));
}

void EquipmentCategory::Toggle(const std::string& itemName) {
  // The old state is read before the set changes, because each mode decides from it.
  const bool wasSelected = IsSelected(itemName);
  switch (selectMode) {
    case kSelectSingle:
      // For example, with {a} selected, Toggle("a") gives {} and Toggle("b") gives {b}.
      selected.clear();
      if (!wasSelected) selected.insert(itemName);
      break;
    case kSelectExclusive:
      // Choosing the selected item again keeps it, so once an item has been chosen one always
      // stays selected.
      if (wasSelected) break;
      selected.clear();
      selected.insert(itemName);
      break;
    // Any mode value other than 1 and 2 behaves as multi.
    default:  // kSelectMulti
      if (wasSelected) {
        selected.erase(itemName);
      } else {
        selected.insert(itemName);
      }
      break;
  }
}

bool EquipmentCategory::IsSelected(const std::string& itemName) const {
  return selected.contains(itemName);
}

std::int32_t AssignItemIds(EquipmentBase& node, std::int32_t firstId) {
  if (auto* item = dynamic_cast<EquipmentItem*>(&node)) {
    item->id = firstId;
    // For example, items a, then a category holding b and c, then d, numbered from 10, get 10, 11,
    // 12 and 13, and 14 is returned.
    return firstId + 1;
  }
  std::int32_t nextId = firstId;
  // A node that is neither an item nor a category takes no id and returns firstId unchanged.
  if (auto* category = dynamic_cast<EquipmentCategory*>(&node)) {
    for (const auto& child : category->children) nextId = AssignItemIds(*child, nextId);
  }
  return nextId;
}

namespace {

// An item counts as selected by the category that holds it, not by its parent pointer, so a
// tree whose parent links were set carelessly still shows what its categories say.
void CollectMeshNames(const EquipmentCategory& category, EquipmentMeshNames& names) {
  for (const auto& child : category.children) {
    if (const auto* item = dynamic_cast<const EquipmentItem*>(child.get())) {
      names.named.insert(item->meshNames.begin(), item->meshNames.end());
      // named receives every item's meshes and shown only those of selected items, so a mesh in
      // both sets is shown.
      if (category.IsSelected(item->name)) {
        names.shown.insert(item->meshNames.begin(), item->meshNames.end());
      }
    } else if (const auto* subcategory = dynamic_cast<const EquipmentCategory*>(child.get())) {
      CollectMeshNames(*subcategory, names);
    }
  }
}

}  // namespace

EquipmentMeshNames CollectEquipmentMeshNames(const EquipmentCategory& root) {
  EquipmentMeshNames names;
  CollectMeshNames(root, names);
  return names;
}
