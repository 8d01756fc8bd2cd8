// The equipment tree: the character's interchangeable parts (clothes, hair, accessories) as
// categories whose leaves are items naming meshes. A category owns its children and records, by
// item name, which of them are selected; ApplyEquipment turns that choice into mesh visibility.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class EquipmentCategory;
class EquipmentItem;

// A node of the tree. The walks below recurse once per level; the section reader caps how deep
// a scene file may nest categories, which is what keeps them within the stack.
class EquipmentBase {
 public:
  EquipmentBase(std::string nodeName, EquipmentCategory* parentCategory);
  virtual ~EquipmentBase() = default;
  EquipmentBase(const EquipmentBase&) = delete;
  EquipmentBase& operator=(const EquipmentBase&) = delete;

  // The number of items in this subtree.
  virtual std::int32_t CountItems() const = 0;

  // The first item of this subtree, depth first, whose menu command id is commandId; null if none.
  virtual EquipmentItem* FindItem(int commandId) = 0;

  EquipmentCategory* parent = nullptr;  // the category that owns this node; null for the root
  std::string name;
};

// A leaf the user switches on and off: the meshes it shows while selected.
class EquipmentItem : public EquipmentBase {
 public:
  explicit EquipmentItem(std::string itemName, EquipmentCategory* parentCategory = nullptr);

  std::int32_t CountItems() const override;
  EquipmentItem* FindItem(int commandId) override;

  std::int32_t id = -1;  // menu command id; -1 until the menu numbers the items
  std::set<std::string> meshNames;
};

// A group of items and subcategories, with the rule of how many of its items may be selected.
class EquipmentCategory : public EquipmentBase {
 public:
  static constexpr std::int32_t kSelectMulti = 0;      // any number of items
  static constexpr std::int32_t kSelectSingle = 1;     // at most one; choosing it again clears it
  static constexpr std::int32_t kSelectExclusive = 2;  // exactly one, once one has been chosen

  explicit EquipmentCategory(std::string categoryName, EquipmentCategory* parentCategory = nullptr);

  std::int32_t CountItems() const override;
  EquipmentItem* FindItem(int commandId) override;

  std::int32_t numEquipments() const;

  // The child at index, in file order; null when index is out of range.
  EquipmentBase* Child(std::int32_t index) const;

  // Appends a child; its parent pointer is the creator's business. A null child is ignored, so
  // that no walk ever has to step around a hole.
  void AddChild(std::unique_ptr<EquipmentBase> child);

  // The user chose the item named itemName from the menu: the selection changes as selectMode
  // says.
  void Toggle(const std::string& itemName);

  // Selection is by name: two children with the same name are selected together.
  bool IsSelected(const std::string& itemName) const;

  std::int32_t selectMode = kSelectMulti;  // only ever one of the three modes above
  std::vector<std::unique_ptr<EquipmentBase>> children;
  std::set<std::string> selected;  // names of the selected items among the children
};

// Gives the items of the subtree consecutive menu command ids, depth first in file order,
// starting at firstId; returns the id after the last one given.
std::int32_t AssignItemIds(EquipmentBase& node, std::int32_t firstId);

// The mesh names the equipment decides about: those of every item, and those of the selected
// items. A mesh named by several items is shown when any of them is selected.
struct EquipmentMeshNames {
  std::set<std::string> named;
  std::set<std::string> shown;
};

EquipmentMeshNames CollectEquipmentMeshNames(const EquipmentCategory& root);

// Shows the meshes of the selected items and hides those of the others; a mesh no item names
// keeps its flag. meshes is any range of pointers (raw or smart) to objects with a std::string
// `name` and a bool `visible`, such as the model's std::vector<std::unique_ptr<MESH>>.
template <typename MeshPointers>
void ApplyEquipment(const EquipmentCategory& root, MeshPointers& meshes) {
  const EquipmentMeshNames names = CollectEquipmentMeshNames(root);
  for (auto& mesh : meshes) {
    if (names.named.contains(mesh->name)) mesh->visible = names.shown.contains(mesh->name);
  }
}

// The same for a model that may have no equipment: a null root changes nothing.
template <typename MeshPointers>
void ApplyEquipment(const EquipmentCategory* root, MeshPointers& meshes) {
  if (root != nullptr) ApplyEquipment(*root, meshes);
}
