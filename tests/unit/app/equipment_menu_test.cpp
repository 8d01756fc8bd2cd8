/*
 * Tests how an equipment category tree read from section lines becomes a menu, and how choosing
 * its items shows and hides meshes. ReadSection builds the tree with EquipmentSectionReader, and
 * FillEquipment walks it into a RecordingMenu, numbering items from command id 40400.
 * EquipmentItemOfCommand maps those ids back to items, and ChooseEquipment applies a choice to a
 * mesh list under the category's select mode. Every test fills the menu before it looks up or
 * chooses an id, using the ids that walk hands out.
 */
#include "app/equipment_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/unit/case_name.h"
#include "scene/equipment_section.h"

namespace {

// Feeds each line, newline included, to a reader started on a section named "costume", and returns
// the root category that Finish builds.
std::unique_ptr<EquipmentCategory> ReadSection(const std::vector<const char*>& lines) {
  EquipmentSectionReader reader;
  reader.Start("costume");
  for (const char* line : lines) reader.ReadLine(line);
  return reader.Finish();
}

// Writes down what the walk asks of the menu, one line per call.
class RecordingMenu : public EquipmentMenuSink {
 public:
  // Records the path, command id and text, plus " checked" for items the walk marks as selected,
  // so a whole walk compares as one vector of strings.
  void AddItem(const MenuPath& path, std::int32_t commandId, const std::string& text,
               bool checked) override {
    calls.push_back("item " + PathText(path) + " " + std::to_string(commandId) + " " + text +
                    (checked ? " checked" : ""));
  }
  void AddSubmenu(const MenuPath& path, int position, const std::string& text) override {
    calls.push_back("submenu " + PathText(path) + " at " + std::to_string(position) + " " + text);
  }

  std::vector<std::string> calls;

 private:
  // Writes a path of submenu positions as "[3;1;]", and the top level as "[]".
  static std::string PathText(const MenuPath& path) {
    std::string text = "[";
    for (const int position : path) text += std::to_string(position) + ";";
    return text + "]";
  }
};

// [SECTION] Building the submenu

TEST(FillEquipment, NumbersItemsDepthFirstAndNestsCategoriesAtTheirIndex) {
  const auto root = ReadSection({"group A a\n", "category-start C\n", "group B b\n",
                                 "group D d\n", "default D\n", "category-end\n", "group E e\n",
                                 "default E\n"});
  RecordingMenu menu;
  // Started at path {3} with item index 0, the walk returns 4, the count of items it numbered.
  // Category C becomes a submenu at position 1, its place among the root's entries, and its items
  // B and D take 40401 and 40402 before E gets 40403. The defaults mark D and E as checked.
  EXPECT_EQ(FillEquipment({3}, *root, 0, menu), 4);
  EXPECT_EQ(menu.calls, (std::vector<std::string>{
                            "item [3;] 40400 A",
                            "submenu [3;] at 1 C",
                            "item [3;1;] 40401 B",
                            "item [3;1;] 40402 D checked",
                            "item [3;] 40403 E checked",
                        }));
  // Every id the walk gave out maps back to the item of that name, nested ones included.
  for (const auto& [id, name] : {std::pair{40400, "A"}, {40401, "B"}, {40402, "D"}, {40403, "E"}}) {
    const EquipmentItem* item = EquipmentItemOfCommand(*root, id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->name, name);
  }
}

TEST(FillEquipment, EmptyCategoryGivesAnEmptySubmenu) {
  const auto root = ReadSection({"category-start hats\n", "category-end\n", "group shoe s\n"});
  RecordingMenu menu;
  // An empty category still gets its submenu at position 0, and the item after it keeps the first
  // id 40400, since the category takes no number.
  EXPECT_EQ(FillEquipment({}, *root, 0, menu), 1);
  EXPECT_EQ(menu.calls,
            (std::vector<std::string>{"submenu [] at 0 hats", "item [] 40400 shoe"}));
}

TEST(EquipmentItemOfCommand, IdsOutsideTheTreeNameNoItem) {
  const auto root = ReadSection({"group A a\n", "group B b\n"});
  RecordingMenu menu;
  FillEquipment({}, *root, 0, menu);
  // 40399 lies below the first id, and 40402 lies past the two items numbered 40400 and 40401.
  EXPECT_EQ(EquipmentItemOfCommand(*root, 40399), nullptr);
  EXPECT_EQ(EquipmentItemOfCommand(*root, 40402), nullptr);
  EXPECT_NE(EquipmentItemOfCommand(*root, 40401), nullptr);
}

// [SECTION] Choosing an item

struct Mesh {
  std::string name;
  bool visible = true;
};

struct ChoiceCase {
  const char* name;
  const char* selectLine;
  std::vector<int> choices;              // command ids, in order
  std::vector<std::vector<bool>> shown;  // meshes a, b and body after each choice
};

class ChooseEquipmentTest : public testing::TestWithParam<ChoiceCase> {};

// Items A (mesh a) and B (mesh b), A selected at the start; "body" belongs to no item.
TEST_P(ChooseEquipmentTest, MeshesFollowTheCategoryRule) {
  // The case's select line sets the category's mode, and "default A" makes A the item selected
  // before the first choice.
  const auto root = ReadSection(
      {GetParam().selectLine, "group A a\n", "group B b\n", "default A\n"});
  RecordingMenu menu;
  FillEquipment({}, *root, 0, menu);
  std::vector<std::unique_ptr<Mesh>> meshes;
  for (const char* name : {"a", "b", "body"}) meshes.push_back(std::make_unique<Mesh>(Mesh{name}));

  for (std::size_t step = 0; step < GetParam().choices.size(); ++step) {
    // Each id names an item, so ChooseEquipment must return true. The visibility of a, b and body
    // is checked after every step, and body stays shown throughout.
    ASSERT_TRUE(ChooseEquipment(*root, GetParam().choices[step], meshes));
    std::vector<bool> shown;
    for (const auto& mesh : meshes) shown.push_back(mesh->visible);
    EXPECT_EQ(shown, GetParam().shown[step]) << "after choice " << step;
  }
}

// The ids the walk gives A and B, the section's first and second items.
constexpr int kA = 40400;
constexpr int kB = 40401;

// In single mode the first choice of A also hides b, which started visible: the meshes follow the
// selection after the choice, not their own earlier state.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChooseEquipmentTest,
    testing::Values(
        // Each choice flips one item and leaves the other alone.
        ChoiceCase{"Multi", "select multi\n", {kB, kA, kA},
                   {{true, true, true}, {false, true, true}, {true, true, true}}},
        // Choosing the selected item clears it; another one replaces it.
        ChoiceCase{"Single", "select single\n", {kA, kA, kB},
                   {{false, false, true}, {true, false, true}, {false, true, true}}},
        // Choosing the selected item keeps it; another one moves the selection.
        ChoiceCase{"Exclusive", "select exclusive\n", {kA, kB, kB},
                   {{true, false, true}, {false, true, true}, {false, true, true}}}),
    CaseName<ChoiceCase>);

// 40401 names no item because the section holds only A, so ChooseEquipment returns false and
// leaves both the selection and the mesh untouched.
TEST(ChooseEquipment, AnIdOfNoItemChangesNothing) {
  const auto root = ReadSection({"group A a\n"});
  RecordingMenu menu;
  FillEquipment({}, *root, 0, menu);
  std::vector<std::unique_ptr<Mesh>> meshes;
  meshes.push_back(std::make_unique<Mesh>(Mesh{"a", true}));
  EXPECT_FALSE(ChooseEquipment(*root, 40401, meshes));
  EXPECT_TRUE(root->selected.empty());
  EXPECT_TRUE(meshes[0]->visible);
}

}  // namespace
