// Reading the equipment section of a scene file: the lines between "equipment-group-start NAME"
// and "equipment-group-end" build one equipment tree. The reader owns the tree while the section
// is open and hands it over, whole, when the section ends.
#pragma once

#include <memory>
#include <string>

class EquipmentCategory;

class EquipmentSectionReader {
 public:
  // Categories nested deeper than this below the root are refused, with everything inside them.
  // The tree's walks and its destructor recurse once per level, so an unbounded depth from a file
  // anyone can write would overflow the stack; no costume menu comes near 64 levels of submenus.
  static constexpr int kMaxCategoryDepth = 64;

  EquipmentSectionReader();
  ~EquipmentSectionReader();
  EquipmentSectionReader(const EquipmentSectionReader&) = delete;
  EquipmentSectionReader& operator=(const EquipmentSectionReader&) = delete;

  // Opens a section with a new root category, which becomes the current category. A section
  // still open is dropped.
  void Start(std::string rootName);

  // Applies one line of the section (NUL-terminated, terminator byte included) to the current
  // category. Lines with no section open, and unknown keys, change nothing.
  //   select MODE                  multi | single | exclusive; any other word changes nothing
  //   default NAME...              marks the named items as selected at the start
  //   group ITEM MESH...           a new item of the current category, showing these meshes
  //   category-start NAME          a new subcategory, which becomes the current category
  //   category-end                 back to the enclosing category; at the root, nothing
  void ReadLine(const char* line);

  // Closes the section and hands over its tree; null when no section was open.
  std::unique_ptr<EquipmentCategory> Finish();

 private:
  void StartCategory(std::string name);
  void EndCategory();

  std::unique_ptr<EquipmentCategory> root_;
  EquipmentCategory* current_ = nullptr;  // inside root_; null when no section is open
  int depth_ = 0;                         // categories open below the root
  // Category-start lines refused beyond kMaxCategoryDepth and not yet ended. While any is open
  // the lines belong to a category that does not exist, so they are skipped; counting them keeps
  // each later category-end paired with its own start.
  int refusedDepth_ = 0;
};
