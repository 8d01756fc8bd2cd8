// Equipment groups: the tree of categories and items between the group's start and end lines.
#include "scene/equipment_section.h"
#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

namespace {

void CheckSelect(CheckState& state) {
  // Only these three modes pass; anything else, an empty token included, is reported.
  const std::string mode = ReadToken(state, kNameLimit, "a selection mode");
  if (mode == "multi" || mode == "single" || mode == "exclusive") return;
  Report(
      state, state.lineNumber, "equipment",
      "selection mode " + Quoted(mode) + " is not multi, single or exclusive: the line is ignored");
}

void CheckDefault(CheckState& state) {
  // Reads item names until the token comes back empty; only ReadToken's own checks apply to them.
  while (!ReadToken(state, kNameLimit, "an item name").empty()) {
  }
}

void CheckGroup(CheckState& state) {
  if (ReadToken(state, kNameLimit, "an item name").empty()) {
    Report(state, state.lineNumber, "equipment", "group line without an item name is ignored");
    return;
  }
  // Every token after the item name is recorded as a mesh use with this line's number.
  for (std::string mesh = ReadToken(state, kNameLimit, "a mesh name"); !mesh.empty();
       mesh = ReadToken(state, kNameLimit, "a mesh name")) {
    state.equipmentMeshUses.push_back({state.lineNumber, mesh});
  }
}

void CheckCategoryStart(CheckState& state) {
  EquipmentState& equipment = state.equipment;
  // A nameless category-start is reported and leaves the depth unchanged, so a later category-end
  // balances nothing here.
  if (ReadToken(state, kNameLimit, "a category name").empty()) {
    Report(state, state.lineNumber, "equipment", "category-start without a name is ignored");
    return;
  }
  if (equipment.depth >= EquipmentSectionReader::kMaxCategoryDepth) {
    // Starts counting the refused nesting at one, so CheckEquipmentLine passes over everything
    // until the matching category-end.
    equipment.refusedDepth = 1;
    Report(state, state.lineNumber, "equipment",
           "category nested deeper than " + Number(EquipmentSectionReader::kMaxCategoryDepth) +
               " levels is dropped with everything in it");
    return;
  }
  ++equipment.depth;
}

void CheckCategoryEnd(CheckState& state) {
  // A depth of zero is kept from going negative.
  if (state.equipment.depth == 0) {
    Report(state, state.lineNumber, "equipment",
           "category-end without an open category is ignored");
    return;
  }
  --state.equipment.depth;
}

struct EquipmentForm {
  const char* key;
  void (*check)(CheckState&);
};

const EquipmentForm kEquipmentLines[] = {
    {"select", CheckSelect},
    {"default", CheckDefault},
    {"group", CheckGroup},
    {"category-start", CheckCategoryStart},
    {"category-end", CheckCategoryEnd},
};

}  // namespace

void StartEquipmentGroup(CheckState& state) {
  EquipmentState& equipment = state.equipment;
  if (equipment.open) {
    // The earlier group is reported at its own opening line, then the state is reset for the new
    // one.
    Report(state, equipment.openedAt, "equipment",
           "equipment group is dropped: another starts at line " + Number(state.lineNumber) +
               " before its end line");
  }
  ReadToken(state, kNameLimit, "a group name");
  equipment.open = true;
  equipment.openedAt = state.lineNumber;
  equipment.depth = 0;
  equipment.refusedDepth = 0;
}

void EndEquipmentGroup(CheckState& state) {
  EquipmentState& equipment = state.equipment;
  if (!equipment.open) {
    Report(state, state.lineNumber, "equipment",
           equipment.treeFrom != 0
               ? "end line without an open group: the reader drops the equipment of line " +
                     Number(equipment.treeFrom)
               : "end line without an open group");
    equipment.treeFrom = 0;
    return;
  }
  if (equipment.treeFrom != 0) {
    Report(state, state.lineNumber, "equipment",
           "this equipment group replaces the one of line " + Number(equipment.treeFrom));
  }
  // A completed group is kept by its opening line, and a later one replaces it.
  equipment.treeFrom = equipment.openedAt;
  equipment.open = false;
}

void CheckEquipmentLine(CheckState& state, const std::string& key) {
  EquipmentState& equipment = state.equipment;
  // Inside a refused category only the nesting is followed, as the reader follows it.
  if (equipment.refusedDepth > 0) {
    // Uses NextToken on the cursor itself, not ReadToken, so a refused line gives no findings;
    // only a named category-start deepens the count.
    if (key == "category-start" && !NextToken(state.cursor, kNameLimit).empty())
      ++equipment.refusedDepth;
    // Reaching zero again resumes the normal checks with the next line.
    if (key == "category-end") --equipment.refusedDepth;
    return;
  }
  for (const EquipmentForm& form : kEquipmentLines) {
    if (key == form.key) return form.check(state);
  }
  if (!key.empty()) {
    Report(state, state.lineNumber, "unknown-key", Quoted(key) + " is not an equipment line");
  }
}

// Only a group still open at the end is reported, at the line that opened it.
void FinishEquipment(CheckState& state) {
  if (!state.equipment.open) return;
  Report(state, state.equipment.openedAt, "equipment",
         "equipment group has no end line: the reader drops it");
}
