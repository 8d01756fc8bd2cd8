/*
 * Tests the equipment tree. EquipmentSectionReader builds categories and items from a section's
 * lines, Toggle changes a category's selected names according to its select mode, and
 * ApplyEquipment sets the visible flag of meshes named by selected items. AssignItemIds numbers
 * the items depth-first for FindItem, and the reader refuses categories nested past
 * kMaxCategoryDepth together with everything inside them. Lines reach a tree only between Start
 * and Finish, and Finish hands the root over to the caller.
 */
#include "scene/equipment.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/equipment_section.h"

namespace {

using Names = std::set<std::string>;

// ApplyEquipment matches these meshes by name and sets visible; false is the default unless a case
// says otherwise.
struct Mesh {
  std::string name;
  bool visible = false;
};

using Meshes = std::vector<std::unique_ptr<Mesh>>;

Meshes MakeMeshes(const std::vector<Mesh>& meshes) {
  Meshes owned;
  for (const Mesh& mesh : meshes) owned.push_back(std::make_unique<Mesh>(mesh));
  return owned;
}

std::vector<bool> Visibility(const Meshes& meshes) {
  std::vector<bool> flags;
  for (const auto& mesh : meshes) flags.push_back(mesh->visible);
  return flags;
}

// Opens a section named "costume", feeds every line, and returns what Finish gives back, which
// owns the whole tree.
std::unique_ptr<EquipmentCategory> ReadSection(const std::vector<const char*>& lines) {
  EquipmentSectionReader reader;
  reader.Start("costume");
  for (const char* line : lines) reader.ReadLine(line);
  return reader.Finish();
}

// dynamic_cast gives null when the child is an item or when Child finds nothing at that index, so
// callers get null rather than a pointer of the wrong type.
EquipmentCategory* CategoryAt(const EquipmentCategory& category, int index) {
  return dynamic_cast<EquipmentCategory*>(category.Child(index));
}

// Likewise null for a category child or for an index outside the children.
EquipmentItem* ItemAt(const EquipmentCategory& category, int index) {
  return dynamic_cast<EquipmentItem*>(category.Child(index));
}

// [SECTION] Choosing items

struct ToggleCase {
  const char* description;
  // One of kSelectSingle, kSelectExclusive or kSelectMulti.
  std::int32_t mode;
  Names before;
  std::vector<std::string> choices;
  // The expected selection after each choice, one entry per element of choices.
  std::vector<Names> afterEachChoice;
};

class ToggleTest : public testing::TestWithParam<ToggleCase> {};

TEST_P(ToggleTest, ChangesTheSelectionAsTheModeSays) {
  const ToggleCase& test = GetParam();
  EquipmentCategory category("hats");
  category.selectMode = test.mode;
  category.selected = test.before;
  for (std::size_t step = 0; step < test.choices.size(); ++step) {
    // Choices run in order on the same category, so each step starts from the selection the
    // previous one left.
    category.Toggle(test.choices[step]);
    EXPECT_EQ(category.selected, test.afterEachChoice[step]) << "choice " << step;
  }
}

// Single mode clears the selection when the chosen name is already selected and otherwise selects
// only that name; choosing one of several selected names also clears them all. Exclusive mode
// keeps a selected name and otherwise replaces everything with the new one. Multi mode adds or
// removes just the chosen name.
INSTANTIATE_TEST_SUITE_P(
    Modes, ToggleTest,
    testing::Values(
        ToggleCase{"SingleChoosingTheSelectedClearsThenReselects", EquipmentCategory::kSelectSingle,
                   {"a"}, {"a", "a"}, {{}, {"a"}}},
        ToggleCase{"SingleChoosingAnotherSelectsOnlyIt", EquipmentCategory::kSelectSingle,
                   {"a"}, {"b"}, {{"b"}}},
        ToggleCase{"ExclusiveChoosingTheSelectedKeepsIt", EquipmentCategory::kSelectExclusive,
                   {"a"}, {"a", "b", "b"}, {{"a"}, {"b"}, {"b"}}},
        ToggleCase{"ExclusiveStartsEmptyUntilAChoice", EquipmentCategory::kSelectExclusive,
                   {}, {"a"}, {{"a"}}},
        // "default" may select several items even where only one is allowed.
        ToggleCase{"ExclusiveKeepsSeveralDefaultsUntilAnotherChoice",
                   EquipmentCategory::kSelectExclusive, {"a", "b"}, {"a", "c"},
                   {{"a", "b"}, {"c"}}},
        ToggleCase{"SingleClearsSeveralDefaults", EquipmentCategory::kSelectSingle, {"a", "b"},
                   {"a"}, {{}}},
        ToggleCase{"MultiFlipsOneItemPerChoice", EquipmentCategory::kSelectMulti,
                   {"a"}, {"b", "a", "b"}, {{"a", "b"}, {"b"}, {}}}),
    [](const testing::TestParamInfo<ToggleCase>& toggleCase) {
      return toggleCase.param.description;
    });

// [SECTION] Mesh visibility

// Two items share the mesh "ribbon"; "body" belongs to no item.
std::unique_ptr<EquipmentCategory> SharedMeshTree() {
  // The leading spaces show that a key may be indented.
  return ReadSection({" group hatA hat_red ribbon\n", " group hatB hat_blue ribbon\n"});
}

struct VisibilityCase {
  Names selected;
  std::vector<bool> expected;  // hat_red, hat_blue, ribbon, body (false), body (true)
};

class ApplyEquipmentTest : public testing::TestWithParam<VisibilityCase> {};

TEST_P(ApplyEquipmentTest, ShowsTheMeshesOfSelectedItemsOnly) {
  const auto root = SharedMeshTree();
  root->selected = GetParam().selected;
  // hat_red and hat_blue start visible and ribbon hidden, so both showing and hiding are checked.
  // The two body meshes start in opposite states and keep them.
  Meshes meshes = MakeMeshes({{"hat_red", true}, {"hat_blue", true}, {"ribbon", false},
                              {"body", false}, {"body", true}});
  ApplyEquipment(*root, meshes);
  EXPECT_EQ(Visibility(meshes), GetParam().expected);
}

// ribbon shows when either hat is selected, since one selected item naming a mesh is enough.
INSTANTIATE_TEST_SUITE_P(
    Selections, ApplyEquipmentTest,
    testing::Values(VisibilityCase{{}, {false, false, false, false, true}},
                    VisibilityCase{{"hatA"}, {true, false, true, false, true}},
                    VisibilityCase{{"hatB"}, {false, true, true, false, true}},
                    VisibilityCase{{"hatA", "hatB"}, {true, true, true, false, true}},
                    // A default naming no item selects nothing.
                    VisibilityCase{{"hatC"}, {false, false, false, false, true}}));

TEST(ApplyEquipment, SelectsSameNamedItemsTogether) {
  // Both items are named hat, so the one default selects both and each one's mesh is shown.
  const auto root = ReadSection({"group hat red_hat\n", "group hat blue_hat\n", "default hat\n"});
  Meshes meshes = MakeMeshes({{"red_hat", false}, {"blue_hat", false}});
  ApplyEquipment(*root, meshes);
  EXPECT_EQ(Visibility(meshes), (std::vector<bool>{true, true}));
}

TEST(ApplyEquipment, SelectionInNestedCategoriesCounts) {
  // The default is stored on the hair category, not on the root, yet ApplyEquipment still honours
  // it: long_hair is hidden and short_hair shown.
  const auto root = ReadSection({"category-start hair\n", "group long long_hair\n",
                                 "group short short_hair\n", "default short\n",
                                 "category-end\n"});
  Meshes meshes = MakeMeshes({{"long_hair", true}, {"short_hair", false}});
  ApplyEquipment(*root, meshes);
  EXPECT_EQ(Visibility(meshes), (std::vector<bool>{false, true}));
}

TEST(ApplyEquipment, NullRootChangesNothing) {
  const EquipmentCategory* noEquipment = nullptr;
  Meshes meshes = MakeMeshes({{"a", true}, {"b", false}});
  // The pointer form does nothing for a null root, leaving both flags as they were.
  ApplyEquipment(noEquipment, meshes);
  EXPECT_EQ(Visibility(meshes), (std::vector<bool>{true, false}));
}

// [SECTION] Counting, numbering and finding items

TEST(EquipmentTree, NumbersItemsDepthFirstAndFindsEachById) {
  const auto root = ReadSection({"category-start tops\n", "group shirt shirt_mesh\n",
                                 "group coat coat_mesh\n", "category-end\n",
                                 "category-start shoes\n", "group boots boots_mesh\n",
                                 "group sandals sandals_mesh\n", "category-end\n"});
  // CountItems counts items inside nested categories too: two in tops and two in shoes.
  EXPECT_EQ(root->CountItems(), 4);
  // AssignItemIds hands out 40400 to 40403 and returns the next free id, 40404.
  EXPECT_EQ(AssignItemIds(*root, 40400), 40404);

  const std::vector<std::string> fileOrder = {"shirt", "coat", "boots", "sandals"};
  for (int k = 0; k < 4; ++k) {
    const EquipmentItem* item = root->FindItem(40400 + k);
    ASSERT_NE(item, nullptr) << k;
    EXPECT_EQ(item->name, fileOrder[static_cast<std::size_t>(k)]);
    EXPECT_EQ(item->id, 40400 + k);
  }
  // The id just past the last item and the one just before the first both find nothing.
  EXPECT_EQ(root->FindItem(40404), nullptr);
  EXPECT_EQ(root->FindItem(40399), nullptr);
}

TEST(EquipmentTree, ChildOutsideTheChildrenIsNull) {
  const auto root = ReadSection({"group a m\n", "group b m\n"});
  ASSERT_EQ(root->numEquipments(), 2);
  EXPECT_NE(root->Child(1), nullptr);
  for (int index : {-1, 2, 2147483647, -2147483647 - 1}) EXPECT_EQ(root->Child(index), nullptr);
}

// [SECTION] Reading the section

TEST(EquipmentSection, BuildsTheTreeInFileOrder) {
  // Lines may start with spaces or a tab, end in CRLF, and separate mesh names by several spaces;
  // hat_red_mesh may be named by two items.
  const auto root = ReadSection({
      "select single\n",
      "default hatA\n",
      " group hatA hat_red_mesh\n",
      "\tgroup hatB hat_blue_mesh  hat_band  hat_red_mesh\r\n",
      "category-start hair\n",
      "  select exclusive\n",
      "  default long\n",
      "  group long long_hair back_hair\n",
      "category-end\n",
      "group glasses glasses_mesh",  // the last line may lack its terminator
  });
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "costume");
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->selectMode, EquipmentCategory::kSelectSingle);
  EXPECT_EQ(root->selected, (Names{"hatA"}));
  ASSERT_EQ(root->numEquipments(), 4);

  const EquipmentItem* hatB = ItemAt(*root, 1);
  ASSERT_NE(hatB, nullptr);
  EXPECT_EQ(hatB->name, "hatB");
  EXPECT_EQ(hatB->parent, root.get());
  // Items read from a section keep id -1 until AssignItemIds numbers them.
  EXPECT_EQ(hatB->id, -1);
  // meshNames is a set, so the order of names on the line does not matter here.
  EXPECT_EQ(hatB->meshNames, (Names{"hat_blue_mesh", "hat_band", "hat_red_mesh"}));

  const EquipmentCategory* hair = CategoryAt(*root, 2);
  ASSERT_NE(hair, nullptr);
  EXPECT_EQ(hair->name, "hair");
  EXPECT_EQ(hair->parent, root.get());
  EXPECT_EQ(hair->selectMode, EquipmentCategory::kSelectExclusive);
  EXPECT_EQ(hair->selected, (Names{"long"}));
  ASSERT_EQ(hair->numEquipments(), 1);
  EXPECT_EQ(ItemAt(*hair, 0)->parent, hair);
  EXPECT_EQ(ItemAt(*hair, 0)->meshNames, (Names{"long_hair", "back_hair"}));

  // After category-end the lines apply to the root again.
  ASSERT_NE(ItemAt(*root, 3), nullptr);
  EXPECT_EQ(ItemAt(*root, 3)->name, "glasses");
}

struct SelectCase {
  const char* line;
  std::int32_t expected;
};

class SelectLineTest : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectLineTest, SetsOnlyTheKnownModes) {
  // Starting from single shows that "multi" sets a mode and that unknown words keep one.
  const auto root = ReadSection({"select single\n", GetParam().line});
  EXPECT_EQ(root->selectMode, GetParam().expected);
}

// Only the exact lowercase words change the mode: "Multi", "0" and a missing word leave single in
// place. Leading space and CRLF are accepted.
INSTANTIATE_TEST_SUITE_P(
    SelectLines, SelectLineTest,
    testing::Values(SelectCase{"select multi\n", EquipmentCategory::kSelectMulti},
                    SelectCase{" select exclusive\r\n", EquipmentCategory::kSelectExclusive},
                    SelectCase{"select single\n", EquipmentCategory::kSelectSingle},
                    SelectCase{"select Multi\n", EquipmentCategory::kSelectSingle},
                    SelectCase{"select 0\n", EquipmentCategory::kSelectSingle},
                    SelectCase{"select\n", EquipmentCategory::kSelectSingle}));

TEST(EquipmentSection, LinesWithoutANameCreateNothing) {
  // A key with no name after it creates nothing, even when spaces, tabs or CR follow. Unknown
  // keys, empty lines and an empty string are ignored.
  const auto root = ReadSection({"group\n", " group \t \n", "category-start\n",
                                 "category-start   \r\n", "default\n", "default  \n",
                                 "group hat\n",  // an item may name no mesh
                                 "unknown-key x y\n", "\n", ""});
  ASSERT_EQ(root->numEquipments(), 1);
  const EquipmentItem* hat = ItemAt(*root, 0);
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->name, "hat");
  EXPECT_TRUE(hat->meshNames.empty());
  EXPECT_TRUE(root->selected.empty());
}

TEST(EquipmentSection, CategoryEndAtTheRootKeepsTheRootCurrent) {
  // The first category-end has no open category and is ignored, tops opens and closes, and the
  // extra end changes nothing. So hat lands at the root as its second child.
  const auto root = ReadSection({"category-end\n", "category-start tops\n", "category-end\n",
                                 "category-end\n", "group hat m\n"});
  ASSERT_EQ(root->numEquipments(), 2);
  EXPECT_EQ(ItemAt(*root, 1)->parent, root.get());
}

TEST(EquipmentSection, CutsLongNamesAtTheNameLimit) {
  // Both 300-character names are over the limit and are cut to their first 255 characters.
  const std::string longName(300, 'n');
  const std::string line = "group " + longName + " " + longName + "\n";
  const auto root = ReadSection({line.c_str()});
  ASSERT_EQ(root->numEquipments(), 1);
  EXPECT_EQ(ItemAt(*root, 0)->name, std::string(255, 'n'));
  EXPECT_EQ(ItemAt(*root, 0)->meshNames, (Names{std::string(255, 'n')}));
}

TEST(EquipmentSection, ReadsLinesOnlyWhileASectionIsOpen) {
  EquipmentSectionReader reader;
  // Before Start the line has no section to go to, and Finish returns null.
  reader.ReadLine("group early m\n");
  EXPECT_EQ(reader.Finish(), nullptr);

  reader.Start("first");
  reader.ReadLine("group dropped m\n");
  // Opening "second" discards "first" together with its item.
  reader.Start("second");  // a section still open is dropped
  reader.ReadLine("group kept m\n");
  const auto root = reader.Finish();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "second");
  ASSERT_EQ(root->numEquipments(), 1);
  EXPECT_EQ(root->Child(0)->name, "kept");

  // After Finish no section is open, so "late" is ignored, and the tree handed back earlier keeps
  // one child.
  reader.ReadLine("group late m\n");
  EXPECT_EQ(reader.Finish(), nullptr);
  EXPECT_EQ(root->numEquipments(), 1);
}

// [SECTION] Nesting bound

int DepthOfFirstChain(const EquipmentCategory& root) {
  // Counts the categories along the chain of first children, stopping at a first child that is not
  // a category or at a category with no children.
  int depth = 0;
  for (const EquipmentCategory* category = CategoryAt(root, 0); category != nullptr;
       category = CategoryAt(*category, 0)) {
    ++depth;
  }
  return depth;
}

TEST(EquipmentSection, RefusesCategoriesBeyondTheDepthLimitWithTheirContents) {
  constexpr int kDepth = EquipmentSectionReader::kMaxCategoryDepth;
  EquipmentSectionReader reader;
  reader.Start("costume");
  // kDepth categories open; the next two are refused.
  for (int level = 0; level < kDepth + 2; ++level) reader.ReadLine("category-start deep\n");
  reader.ReadLine("group refused refused_mesh\n");
  reader.ReadLine("category-start\n");  // opens nothing, so it needs no end
  // This end closes the second refused level; the unnamed start opened nothing that needs closing.
  reader.ReadLine("category-end\n");
  reader.ReadLine("group refused_too refused_mesh\n");
  // This closes the first refused level, so lines go to the deepest kept category again.
  reader.ReadLine("category-end\n");
  reader.ReadLine("group deepest deepest_mesh\n");  // back in the deepest category kept
  for (int level = 0; level < kDepth; ++level) reader.ReadLine("category-end\n");
  reader.ReadLine("group top top_mesh\n");
  const auto root = reader.Finish();

  EXPECT_EQ(DepthOfFirstChain(*root), kDepth);
  // Only deepest and top survive; every line inside a refused level is dropped.
  EXPECT_EQ(root->CountItems(), 2);
  AssignItemIds(*root, 40400);
  ASSERT_NE(root->FindItem(40400), nullptr);
  // deepest gets the first id because the root's first child, the category chain, is numbered
  // before top, which follows it at the root.
  EXPECT_EQ(root->FindItem(40400)->name, "deepest");
  EXPECT_EQ(root->FindItem(40401)->parent, root.get());
}

TEST(EquipmentSection, SurvivesAHundredThousandNestedCategories) {
  constexpr int kLines = 100000;
  EquipmentSectionReader reader;
  reader.Start("costume");
  // Every start after the first kMaxCategoryDepth is refused, so the tree stays that deep however
  // many lines follow.
  for (int level = 0; level < kLines; ++level) reader.ReadLine(" category-start c\n");
  reader.ReadLine(" group deep deep_mesh\n");
  reader.ReadLine(" default deep\n");
  auto root = reader.Finish();  // the categories are still open: the section just ends

  EXPECT_EQ(DepthOfFirstChain(*root), EquipmentSectionReader::kMaxCategoryDepth);
  // The group and default lines sit inside refused levels, so no item exists.
  EXPECT_EQ(root->CountItems(), 0);
  EXPECT_EQ(root->FindItem(-1), nullptr);
  Meshes meshes = MakeMeshes({{"deep_mesh", true}});
  ApplyEquipment(*root, meshes);
  // deep_mesh is named by no item and keeps its visible flag.
  EXPECT_TRUE(meshes[0]->visible);
  root.reset();  // the destructor walks the whole depth too
}

}  // namespace
