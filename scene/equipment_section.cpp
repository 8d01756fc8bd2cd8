/*
 * Builds one equipment tree line by line. Start creates the root and makes it current, ReadLine
 * dispatches on each line's first token to change the current category, and Finish hands the root
 * over and resets the reader. While a section is open, current_ points into the tree that root_
 * owns. depth_ and refusedDepth_ track nesting, so categories beyond kMaxCategoryDepth are skipped
 * together with all of their lines.
 */
#include "scene/equipment_section.h"

#include <utility>

#include "scene/equipment.h"
#include "scene/scene_lexer.h"

EquipmentSectionReader::EquipmentSectionReader() = default;
EquipmentSectionReader::~EquipmentSectionReader() = default;

void EquipmentSectionReader::Start(std::string rootName) {
  root_ = std::make_unique<EquipmentCategory>(std::move(rootName));
  current_ = root_.get();
  depth_ = 0;
  refusedDepth_ = 0;
}

std::unique_ptr<EquipmentCategory> EquipmentSectionReader::Finish() {
  current_ = nullptr;
  depth_ = 0;
  refusedDepth_ = 0;
  // Moving out leaves root_ null, so a second Finish without a new Start returns null.
  return std::move(root_);
}

void EquipmentSectionReader::ReadLine(const char* line) {
  // Before Start or after Finish, current_ is null and every line is ignored.
  if (line == nullptr || current_ == nullptr) return;
  const char* cursor = line;
  const std::string key = NextToken(cursor, kKeyTokenLimit);

  if (refusedDepth_ > 0) {
    // A nested start counts only when it has a name, as StartCategory would need. For example,
    // beyond the limit, start A, start B, end, end take refusedDepth_ through 1, 2, 1, 0, and
    // normal reading resumes.
    if (key == "category-start" && !NextToken(cursor, kNameLimit).empty()) ++refusedDepth_;
    if (key == "category-end") --refusedDepth_;
    return;
  }

  if (key == "select") {
    const std::string mode = NextToken(cursor, kNameLimit);
    if (mode == "multi") current_->selectMode = EquipmentCategory::kSelectMulti;
    if (mode == "single") current_->selectMode = EquipmentCategory::kSelectSingle;
    if (mode == "exclusive") current_->selectMode = EquipmentCategory::kSelectExclusive;
  } else if (key == "default") {
    // NextToken is empty only at the end of the line: the terminator is white space.
    for (std::string name = NextToken(cursor, kNameLimit); !name.empty();
         name = NextToken(cursor, kNameLimit)) {
      current_->selected.insert(std::move(name));
    }
  } else if (key == "group") {
    std::string itemName = NextToken(cursor, kNameLimit);
    // An item with no name is dropped together with its mesh names.
    if (itemName.empty()) return;
    auto item = std::make_unique<EquipmentItem>(std::move(itemName), current_);
    for (std::string mesh = NextToken(cursor, kNameLimit); !mesh.empty();
         mesh = NextToken(cursor, kNameLimit)) {
      item->meshNames.insert(std::move(mesh));
    }
    // The parent was given at construction, because AddChild does not set it.
    current_->AddChild(std::move(item));
  } else if (key == "category-start") {
    std::string name = NextToken(cursor, kNameLimit);
    if (!name.empty()) StartCategory(std::move(name));
  } else if (key == "category-end") {
    EndCategory();
  }
}

void EquipmentSectionReader::StartCategory(std::string name) {
  if (depth_ >= kMaxCategoryDepth) {
    // Set to 1 for the refused start itself; its matching category-end brings the count back to 0.
    refusedDepth_ = 1;
    return;
  }
  auto category = std::make_unique<EquipmentCategory>(std::move(name), current_);
  // The pointer is taken before the move, because category is null afterwards.
  EquipmentCategory* opened = category.get();
  current_->AddChild(std::move(category));
  current_ = opened;
  ++depth_;
}

// The root is closed only by the end of the section, so a stray category-end at the root keeps
// the root current rather than leaving later lines nowhere to go.
void EquipmentSectionReader::EndCategory() {
  if (current_->parent == nullptr) return;
  current_ = current_->parent;
  --depth_;
}
