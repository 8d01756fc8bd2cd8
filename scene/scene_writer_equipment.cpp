// The equipment section: the tree of categories and items that show and hide meshes.
#include "scene/scene_writer_records.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "scene/character_model.h"
#include "scene/equipment.h"
#include "scene/equipment_section.h"
#include "scene/scene_lexer.h"
#include "scene/scene_writer_text.h"

namespace scene_writer {
namespace {

// By selection mode: kSelectMulti, kSelectSingle, kSelectExclusive.
constexpr std::string_view kSelectModeWords[] = {"multi", "single", "exclusive"};
// The words table is indexed by mode value, so this pins the enumerators to 0, 1 and 2. Reordering
// them fails to compile instead of writing the wrong word.
static_assert(EquipmentCategory::kSelectMulti == 0 && EquipmentCategory::kSelectSingle == 1 &&
              EquipmentCategory::kSelectExclusive == 2);

// The lines of one category's own settings and children; `depth` counts the categories it is
// nested in below the root.
void WriteCategoryBody(SceneText& out, const EquipmentCategory& category, int depth) {
  // Every category body re-records its own name, so refusals about its mode or defaults name it
  // rather than the last child.
  out.Record("equipment category " + Quoted(category.name));
  const std::int32_t mode = category.selectMode;
  // A mode such as 3 or -1 is refused before it can index past the three words.
  if (mode < 0 || mode >= static_cast<std::int32_t>(std::size(kSelectModeWords))) {
    out.Refuse("its selection mode " + std::to_string(mode) + " is none of the three");
    return;
  }
  out.Emit(Line(" select").Word(kSelectModeWords[mode]));
  // An empty selection writes no " default" line at all.
  if (!category.selected.empty()) {
    Line line(" default");
    for (const std::string& name : category.selected) {
      // Each name is checked before it is added, so one bad name abandons the whole line and
      // nothing partial is emitted.
      if (!out.Name("default selection", name, kNameLimit)) return;
      line.Word(name);
    }
    out.Emit(line);
  }
  for (const auto& child : category.children) {
    // Children are told apart by dynamic type. An item becomes one " group" line with its mesh
    // names; a category recurses.
    if (const auto* item = dynamic_cast<const EquipmentItem*>(child.get())) {
      out.Record("equipment item " + Quoted(item->name) + " of " + Quoted(category.name));
      if (!out.Name("name", item->name, kNameLimit)) return;
      Line line(" group");
      line.Word(item->name);
      for (const std::string& mesh : item->meshNames) {
        if (!out.Name("mesh", mesh, kNameLimit)) return;
        line.Word(mesh);
      }
      out.Emit(line);
    } else if (const auto* sub = dynamic_cast<const EquipmentCategory*>(child.get())) {
      out.Record("equipment category " + Quoted(sub->name));
      if (!out.Name("name", sub->name, kNameLimit)) return;
      // The root's body has depth 0 and a child category is checked at depth 1. With a limit of 3,
      // a category at the fourth level below the root is refused.
      if (depth + 1 > EquipmentSectionReader::kMaxCategoryDepth) {
        out.Refuse("is nested deeper than the " +
                   std::to_string(EquipmentSectionReader::kMaxCategoryDepth) +
                   " levels the reader takes");
        return;
      }
      out.Emit(Line(" category-start").Word(sub->name));
      WriteCategoryBody(out, *sub, depth + 1);
      // After a refusal inside the nested body, no end line is written for it.
      if (out.failed()) return;
      out.Emit(Line(" category-end"));
    } else {
      // The record is set back to the parent, so the refusal names the category that holds the odd
      // child.
      out.Record("equipment category " + Quoted(category.name));
      out.Refuse("has a child that is neither an item nor a category");
      return;
    }
  }
}

}  // namespace

void WriteEquipment(SceneText& out, const CharacterModel& model) {
  const EquipmentCategory* root = model.equipmentRoot();
  // A model without an equipment root writes no section.
  if (root == nullptr) return;
  out.Record("equipment root " + Quoted(root->name));
  if (!out.Name("name", root->name, kNameLimit, kLastOnItsLine)) return;
  out.Emit(Line("equipment-group-start").Word(root->name));
  WriteCategoryBody(out, *root, 0);
  // Written even when the body refused; WriteScene then returns only the error, so the text is
  // never used.
  out.Emit(Line("equipment-group-end"));
}

}  // namespace scene_writer
