/*
 * Tests ReadVrmExtensions, which takes the bytes of a binary glTF file and returns either the VRM
 * data it finds or a one-line error. The VRM data covers the humanoid bone map, expressions with
 * their morph binds, outline widths, and node, mesh and material names. Fixture helpers build a
 * humanoid model for VRM 0 or VRM 1 as JSON parts, and PackGlb turns them into a container.
 * ReadChanged edits one value at a JSON pointer before packing, so each parametrised case checks a
 * single deviation from a valid file. The suites cover valid reads per version, entries that are
 * dropped while the rest is still read, weight and outline scaling, broken containers, and
 * LooksLikeGlb.
 */
#include "tools/nimbet_import/vrm_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/unit/case_name.h"
#include "tests/unit/import/gltf_fixture.h"

namespace {

using nlohmann::json;

// Packs the parts and reads them, so every edit to parts.json has to happen before this call.
VrmReadResult Read(const GltfParts& parts) { return ReadVrmExtensions(PackGlb(parts)); }

// The default humanoid fixture with only its VRM version chosen. Morphs and the other options keep
// their defaults.
GltfParts VrmParts(FixtureVrm version) {
  HumanoidOptions options;
  options.vrm = version;
  return MakeHumanoidParts(options);
}

// Returns a pointer into vrm.bones to the first entry for that bone, or null when there is none.
// The pointer stays valid only while vrm lives and its vector is not resized.
const VrmBone* FindBone(const VrmExtensions& vrm, HumanBone bone) {
  const auto found = std::ranges::find(vrm.bones, bone, &VrmBone::bone);
  return found == vrm.bones.end() ? nullptr : &*found;
}

// Same search over vrm.expressions. Several tests rely on the null result to show that an
// expression was left out.
const VrmExpression* FindExpression(const VrmExtensions& vrm, Expression expression) {
  const auto found = std::ranges::find(vrm.expressions, expression, &VrmExpression::expression);
  return found == vrm.expressions.end() ? nullptr : &*found;
}

// The test model of a VRM version with one value changed (at a JSON pointer; a null replacement
// removes it), read.
VrmReadResult ReadChanged(FixtureVrm version, const char* pointer, const json& replacement) {
  GltfParts parts = VrmParts(version);
  // nlohmann parses the pointer here and throws on malformed syntax, so each case's pointer must
  // start with a slash.
  const json::json_pointer at(pointer);
  if (replacement.is_null()) {
    // Removal goes through the parent, because a pointer cannot erase its own target. at() throws
    // when the parent is missing, and erasing by key suits only object members such as the weight
    // and mode keys removed below.
    parts.json.at(at.parent_pointer()).erase(at.back());
  } else {
    // operator[] with a pointer creates the value when its last member is absent, so a case can
    // add a key as well as replace one.
    parts.json[at] = replacement;
  }
  return Read(parts);
}

// majorVersion is the number the reader is expected to report for the fixture version in vrm.
struct VersionCase {
  const char* name;
  FixtureVrm vrm;
  int majorVersion;
};

class VrmVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VrmVersionTest, ReadsTheHumanoidMapTheExpressionsAndTheOutline) {
  HumanoidOptions options;
  options.vrm = GetParam().vrm;
  options.title = "Mascot";
  // The title option lets the test check that the reader takes the title from the VRM metadata.
  const VrmReadResult read = ReadVrmExtensions(MakeHumanoidGlb(options));
  ASSERT_EQ(read.error, "");
  ASSERT_TRUE(read.vrm.has_value());
  const VrmExtensions& vrm = *read.vrm;
  EXPECT_EQ(vrm.majorVersion, GetParam().majorVersion);
  EXPECT_EQ(vrm.title, "Mascot");

  // The fixture puts joint i of HumanoidJoints at node i + 1, and the loop checks exactly that
  // mapping for each joint.
  ASSERT_EQ(vrm.bones.size(), HumanoidJoints().size());
  for (std::size_t i = 0; i < HumanoidJoints().size(); ++i) {
    const VrmBone* bone = FindBone(vrm, HumanoidJoints()[i].bone);
    ASSERT_NE(bone, nullptr) << i;
    EXPECT_EQ(bone->node, static_cast<std::int32_t>(i) + 1) << i;
  }

  // Each fixture expression is expected to have one bind, on the face mesh, with the fixture's
  // morph and weight.
  ASSERT_EQ(vrm.expressions.size(), kFixtureExpressions.size());
  for (const FixtureExpression& expected : kFixtureExpressions) {
    const VrmExpression* expression = FindExpression(vrm, expected.expression);
    // On failure, the message names the morph of the expected expression.
    ASSERT_NE(expression, nullptr) << kFaceMorphs[static_cast<std::size_t>(expected.morph)];
    ASSERT_EQ(expression->binds.size(), 1u);
    EXPECT_EQ(expression->binds[0].mesh, kFaceMesh);
    EXPECT_EQ(expression->binds[0].morph, expected.morph);
    EXPECT_DOUBLE_EQ(expression->binds[0].weight, expected.weight);
  }

  // The fixture has one material, so exactly one outline width is expected.
  ASSERT_EQ(vrm.outlineWidths.size(), 1u);
  EXPECT_DOUBLE_EQ(vrm.outlineWidths[0], kOutlineWidthMetres);
  // The face node is the last node: nodeNames holds kFaceNode + 1 entries, and node 1 carries the
  // hips name in the fixture's naming.
  ASSERT_EQ(vrm.nodeNames.size(), static_cast<std::size_t>(kFaceNode) + 1);
  EXPECT_EQ(vrm.nodeNames[1], HumanoidBoneName(HumanBone::Hips, FixtureRig::Vroid));
  EXPECT_EQ(vrm.nodeNames[static_cast<std::size_t>(kFaceNode)], "Face");
  EXPECT_EQ(vrm.meshNames, (std::vector<std::string>{"Body", "Face"}));
  EXPECT_EQ(vrm.materialNames, std::vector<std::string>{std::string(kMaterialName)});
}

// Without morph targets, no bind can be valid, yet the bone map is still read in full.
TEST_P(VrmVersionTest, AModelWithoutMorphTargetsHasTheMapButNoExpressions) {
  HumanoidOptions options;
  options.vrm = GetParam().vrm;
  options.morphs = false;
  const VrmReadResult read = ReadVrmExtensions(MakeHumanoidGlb(options));
  ASSERT_TRUE(read.vrm.has_value());
  EXPECT_EQ(read.vrm->bones.size(), HumanoidJoints().size());
  EXPECT_TRUE(read.vrm->expressions.empty());
}

// CaseName<VersionCase> is passed as the name generator, so each instantiation gets its own
// readable test name.
INSTANTIATE_TEST_SUITE_P(Versions, VrmVersionTest,
                         testing::Values(VersionCase{"Vrm0", FixtureVrm::Version0, 0},
                                         VersionCase{"Vrm1", FixtureVrm::Version1, 1}),
                         CaseName<VersionCase>);

// A glTF file with no VRM extension gives an empty optional and an empty error, because a missing
// VRM is not a failure.
TEST(VrmExtensionsTest, APlainGlbIsNoVrmAndNoError) {
  const VrmReadResult read = ReadVrmExtensions(MakeHumanoidGlb());
  EXPECT_EQ(read.error, "");
  EXPECT_FALSE(read.vrm.has_value());
}

// The VRM 0 block is copied next to the VRM 1 block, and the reader must pick version 1.
TEST(VrmExtensionsTest, AFileWithBothVersionsIsReadAsTheNewer) {
  GltfParts parts = VrmParts(FixtureVrm::Version1);
  parts.json["extensions"]["VRM"] = VrmParts(FixtureVrm::Version0).json["extensions"]["VRM"];
  const VrmReadResult read = Read(parts);
  ASSERT_TRUE(read.vrm.has_value());
  EXPECT_EQ(read.vrm->majorVersion, 1);
}

// An empty blink group is put first and a second blink group, binding morph 2 at 50, last. Only
// the fixture's own group, binding morph 0, may survive, so groups without binds are skipped and
// later duplicates of a preset are ignored.
TEST(VrmExtensionsTest, APresetsFirstGroupWithABindCounts) {
  GltfParts parts = VrmParts(FixtureVrm::Version0);
  json& groups = parts.json["extensions"]["VRM"]["blendShapeMaster"]["blendShapeGroups"];
  groups.insert(groups.begin(), {{"presetName", "blink"}, {"binds", json::array()}});
  groups.push_back({{"presetName", "blink"},
                    {"binds", {{{"mesh", kFaceMesh}, {"index", 2}, {"weight", 50}}}}});
  const VrmReadResult read = Read(parts);
  ASSERT_TRUE(read.vrm.has_value());
  const VrmExpression* blink = FindExpression(*read.vrm, Expression::Blink);
  ASSERT_NE(blink, nullptr);
  ASSERT_EQ(blink->binds.size(), 1u);
  EXPECT_EQ(blink->binds[0].morph, 0);
  EXPECT_EQ(std::ranges::count(read.vrm->expressions, Expression::Blink,
                               &VrmExpression::expression),
            1);
}

// Node 2's name becomes a number and mesh 0 loses its name. Both turn into empty strings in place,
// so node 3 still holds the chest name and the mesh list keeps two entries.
TEST(VrmExtensionsTest, NamesKeepTheirIndicesWhateverTheirType) {
  GltfParts parts = VrmParts(FixtureVrm::Version1);
  parts.json["nodes"][2]["name"] = 5;
  parts.json["meshes"][0].erase("name");
  const VrmReadResult read = Read(parts);
  ASSERT_TRUE(read.vrm.has_value());
  ASSERT_EQ(read.vrm->nodeNames.size(), static_cast<std::size_t>(kFaceNode) + 1);
  EXPECT_EQ(read.vrm->nodeNames[2], "");
  EXPECT_EQ(read.vrm->nodeNames[3], HumanoidBoneName(HumanBone::Chest, FixtureRig::Vroid));
  EXPECT_EQ(read.vrm->meshNames, (std::vector<std::string>{"", "Face"}));
}

// One value of a valid file made wrong: what it described is left out, the rest is read.
struct SkipCase {
  // The case fields give the edited value, the bone and expression counts expected afterwards, and
  // optionally the bone or expression that must be missing.
  const char* name;
  FixtureVrm vrm;
  const char* pointer;
  json replacement;  // null: the value is removed
  std::size_t bones;
  std::size_t expressions;
  std::optional<HumanBone> boneLeftOut;
  std::optional<Expression> expressionLeftOut;
};

class VrmSkipTest : public testing::TestWithParam<SkipCase> {};

// The edit must never turn into an error: only the broken entry goes, and the counts show that
// everything else was kept.
TEST_P(VrmSkipTest, LeavesOutWhatMakesNoSense) {
  const SkipCase& test = GetParam();
  const VrmReadResult read = ReadChanged(test.vrm, test.pointer, test.replacement);
  ASSERT_EQ(read.error, "");
  ASSERT_TRUE(read.vrm.has_value());
  EXPECT_EQ(read.vrm->bones.size(), test.bones);
  EXPECT_EQ(read.vrm->expressions.size(), test.expressions);
  if (test.boneLeftOut) {
    EXPECT_EQ(FindBone(*read.vrm, *test.boneLeftOut), nullptr);
  }
  if (test.expressionLeftOut) {
    EXPECT_EQ(FindExpression(*read.vrm, *test.expressionLeftOut), nullptr);
  }
}

// These counts have to agree with the fixture, which has 19 humanoid joints and the three presets
// named in the pointers below: blink, aa and happy.
constexpr std::size_t kAllBones = 19;
constexpr std::size_t kAllExpressions = 3;
constexpr const char* kVrm1Bones = "/extensions/VRMC_vrm/humanoid/humanBones";
constexpr const char* kVrm1Presets = "/extensions/VRMC_vrm/expressions/preset";

std::string At(const char* base, const char* rest) { return std::string(base) + rest; }

// The strings are kept at namespace scope because the cases store only their c_str() pointers, and
// those must stay valid for the whole run.
const std::string kPointers[] = {
    At(kVrm1Bones, "/hips/node"),
    At(kVrm1Bones, "/spine/node"),
    At(kVrm1Bones, "/chest/node"),
    At(kVrm1Bones, "/neck/node"),
    At(kVrm1Bones, "/head"),
    At(kVrm1Presets, "/blink/morphTargetBinds"),
    At(kVrm1Presets, "/aa/morphTargetBinds/0/node"),
    At(kVrm1Presets, "/happy/morphTargetBinds/0/node"),
    At(kVrm1Presets, "/blink/morphTargetBinds/0/index"),
    At(kVrm1Presets, "/aa/morphTargetBinds/0/weight"),
};

// Past the end is kFaceNode + 1, one beyond the last node. A bind to kBodyNode fails because the
// body mesh has no morphs. A bind to node 1 fails because that node has no mesh. Morph
// kFaceMorphs.size() is one past the last morph. Replacing the whole preset object with an unknown
// name leaves 0 expressions, and a non-object bone map leaves 0 bones. In VRM 0, groups 1, 2 and 3
// are blink, aa and happy, which is why renaming group 1 to a look preset drops blink.
INSTANTIATE_TEST_SUITE_P(
    Values, VrmSkipTest,
    testing::Values(
        SkipCase{"Vrm1NodeAsText", FixtureVrm::Version1, kPointers[0].c_str(), "1",
                 kAllBones - 1, kAllExpressions, HumanBone::Hips, std::nullopt},
        SkipCase{"Vrm1NodePastTheEnd", FixtureVrm::Version1, kPointers[1].c_str(), kFaceNode + 1,
                 kAllBones - 1, kAllExpressions, HumanBone::Spine, std::nullopt},
        SkipCase{"Vrm1NodeNegative", FixtureVrm::Version1, kPointers[2].c_str(), -1,
                 kAllBones - 1, kAllExpressions, HumanBone::Chest, std::nullopt},
        SkipCase{"Vrm1NodeFractional", FixtureVrm::Version1, kPointers[3].c_str(), 3.5,
                 kAllBones - 1, kAllExpressions, HumanBone::Neck, std::nullopt},
        SkipCase{"Vrm1BoneNotAnObject", FixtureVrm::Version1, kPointers[4].c_str(), 5,
                 kAllBones - 1, kAllExpressions, HumanBone::Head, std::nullopt},
        SkipCase{"Vrm1BindsNotAList", FixtureVrm::Version1, kPointers[5].c_str(), "binds",
                 kAllBones, kAllExpressions - 1, std::nullopt, Expression::Blink},
        SkipCase{"Vrm1BindToAMeshWithoutMorphs", FixtureVrm::Version1, kPointers[6].c_str(),
                 kBodyNode, kAllBones, kAllExpressions - 1, std::nullopt, Expression::Aa},
        SkipCase{"Vrm1BindToANodeWithoutMesh", FixtureVrm::Version1, kPointers[7].c_str(), 1,
                 kAllBones, kAllExpressions - 1, std::nullopt, Expression::Happy},
        SkipCase{"Vrm1MorphPastTheEnd", FixtureVrm::Version1, kPointers[8].c_str(),
                 kFaceMorphs.size(), kAllBones, kAllExpressions - 1, std::nullopt,
                 Expression::Blink},
        SkipCase{"Vrm1WeightAsText", FixtureVrm::Version1, kPointers[9].c_str(), "1",
                 kAllBones, kAllExpressions - 1, std::nullopt, Expression::Aa},
        SkipCase{"Vrm1UnknownPreset", FixtureVrm::Version1, kVrm1Presets,
                 json{{"smug", {{"morphTargetBinds", {{{"node", kFaceNode}, {"index", 0}}}}}}},
                 kAllBones, 0, std::nullopt, std::nullopt},
        SkipCase{"Vrm1BonesNotAnObject", FixtureVrm::Version1, kVrm1Bones, json::array({1, 2}),
                 0, kAllExpressions, std::nullopt, std::nullopt},
        SkipCase{"Vrm0BoneNameNotText", FixtureVrm::Version0,
                 "/extensions/VRM/humanoid/humanBones/0/bone", 7, kAllBones - 1, kAllExpressions,
                 HumanBone::Hips, std::nullopt},
        SkipCase{"Vrm0UnknownBoneName", FixtureVrm::Version0,
                 "/extensions/VRM/humanoid/humanBones/1/bone", "tail", kAllBones - 1,
                 kAllExpressions, HumanBone::Spine, std::nullopt},
        SkipCase{"Vrm0NodePastTheEnd", FixtureVrm::Version0,
                 "/extensions/VRM/humanoid/humanBones/2/node", 1000, kAllBones - 1,
                 kAllExpressions, HumanBone::Chest, std::nullopt},
        SkipCase{"Vrm0MeshPastTheEnd", FixtureVrm::Version0,
                 "/extensions/VRM/blendShapeMaster/blendShapeGroups/1/binds/0/mesh", 2, kAllBones,
                 kAllExpressions - 1, std::nullopt, Expression::Blink},
        SkipCase{"Vrm0MorphNegative", FixtureVrm::Version0,
                 "/extensions/VRM/blendShapeMaster/blendShapeGroups/2/binds/0/index", -1,
                 kAllBones, kAllExpressions - 1, std::nullopt, Expression::Aa},
        SkipCase{"Vrm0GroupNotAnObject", FixtureVrm::Version0,
                 "/extensions/VRM/blendShapeMaster/blendShapeGroups/3", "joy", kAllBones,
                 kAllExpressions - 1, std::nullopt, Expression::Happy},
        SkipCase{"Vrm0LookPresetIsNoExpression", FixtureVrm::Version0,
                 "/extensions/VRM/blendShapeMaster/blendShapeGroups/1/presetName", "lookup",
                 kAllBones, kAllExpressions - 1, std::nullopt, Expression::Blink},
        SkipCase{"Vrm0BonesNotAList", FixtureVrm::Version0, "/extensions/VRM/humanoid",
                 json{{"humanBones", {{"bone", "hips"}, {"node", 1}}}}, 0, kAllExpressions,
                 std::nullopt, std::nullopt},
        SkipCase{"Vrm0HumanoidNotAnObject", FixtureVrm::Version0, "/extensions/VRM/humanoid",
                 "humanoid", 0, kAllExpressions, std::nullopt, std::nullopt}),
    CaseName<SkipCase>);

// Every root extension is replaced by an array, for both versions. The result is no VRM and no
// error, the same as a plain file.
TEST(VrmExtensionsTest, AnExtensionThatIsNoObjectIsNoVrm) {
  for (const FixtureVrm version : {FixtureVrm::Version0, FixtureVrm::Version1}) {
    GltfParts parts = VrmParts(version);
    for (auto& [name, extension] : parts.json["extensions"].items()) extension = json::array();
    const VrmReadResult read = Read(parts);
    EXPECT_EQ(read.error, "");
    EXPECT_FALSE(read.vrm.has_value());
  }
}

// The weight the happy expression binds its morph with, once a value is changed.
struct WeightCase {
  const char* name;
  FixtureVrm vrm;
  json weight;  // null: no weight
  double expected;
};

class VrmWeightTest : public testing::TestWithParam<WeightCase> {};

// VRM 0 weights run from 0 to 100 and VRM 1 weights from 0 to 1. Both are scaled to 0..1 and
// clamped: 50 becomes 0.5, 150 and 3.5 become 1, -5 and -1 become 0, and a missing VRM 0 weight
// counts as 1.
TEST_P(VrmWeightTest, IsAShareOfFullyOnFrom0To1) {
  const WeightCase& test = GetParam();
  // VRM 0 group 3 is the happy group, matching the preset key used for VRM 1.
  const VrmReadResult read = ReadChanged(
      test.vrm,
      test.vrm == FixtureVrm::Version0
          ? "/extensions/VRM/blendShapeMaster/blendShapeGroups/3/binds/0/weight"
          : "/extensions/VRMC_vrm/expressions/preset/happy/morphTargetBinds/0/weight",
      test.weight);
  ASSERT_TRUE(read.vrm.has_value());
  const VrmExpression* happy = FindExpression(*read.vrm, Expression::Happy);
  ASSERT_NE(happy, nullptr);
  ASSERT_EQ(happy->binds.size(), 1u);
  EXPECT_DOUBLE_EQ(happy->binds[0].weight, test.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, VrmWeightTest,
                         testing::Values(WeightCase{"Vrm0Half", FixtureVrm::Version0, 50, 0.5},
                                         WeightCase{"Vrm0Above100", FixtureVrm::Version0, 150, 1.0},
                                         WeightCase{"Vrm0Negative", FixtureVrm::Version0, -5, 0.0},
                                         WeightCase{"Vrm0Missing", FixtureVrm::Version0, nullptr, 1.0},
                                         WeightCase{"Vrm1Quarter", FixtureVrm::Version1, 0.25, 0.25},
                                         WeightCase{"Vrm1Above1", FixtureVrm::Version1, 3.5, 1.0},
                                         WeightCase{"Vrm1Negative", FixtureVrm::Version1, -1, 0.0},
                                         WeightCase{"Vrm1Whole", FixtureVrm::Version1, 1, 1.0}),
                         CaseName<WeightCase>);

// The outline width of the material once a value of its MToon settings is changed.
struct OutlineCase {
  // A null replacement removes the value, as in Vrm1ModeMissing.
  const char* name;
  FixtureVrm vrm;
  const char* pointer;
  json replacement;
  double expected;
};

class VrmOutlineTest : public testing::TestWithParam<OutlineCase> {};

// The expected widths show the rules. VRM 0 widths are in centimetres, so 2 gives 0.02. Screen
// mode (2 in VRM 0, screenCoordinates in VRM 1) gives 0.005. Text, negative widths, a missing or
// none mode, another shader, or a VRM 0 entry whose name matches no material all give 0.
TEST_P(VrmOutlineTest, IsInMetresOrNone) {
  const OutlineCase& test = GetParam();
  const VrmReadResult read = ReadChanged(test.vrm, test.pointer, test.replacement);
  ASSERT_TRUE(read.vrm.has_value());
  ASSERT_EQ(read.vrm->outlineWidths.size(), 1u);
  EXPECT_DOUBLE_EQ(read.vrm->outlineWidths[0], test.expected);
}

// The VRM 0 settings live in the root extension's materialProperties, and the VRM 1 settings in an
// extension on the material itself.
constexpr const char* kVrm0Material = "/extensions/VRM/materialProperties/0";
constexpr const char* kVrm1Mtoon = "/materials/0/extensions/VRMC_materials_mtoon";

const std::string kOutlinePointers[] = {
    At(kVrm0Material, "/floatProperties/_OutlineWidthMode"),
    At(kVrm0Material, "/floatProperties/_OutlineWidth"),
    At(kVrm0Material, "/shader"),
    At(kVrm0Material, "/name"),
    At(kVrm1Mtoon, "/outlineWidthMode"),
    At(kVrm1Mtoon, "/outlineWidthFactor"),
};

INSTANTIATE_TEST_SUITE_P(
    Values, VrmOutlineTest,
    testing::Values(
        OutlineCase{"Vrm0ScreenMode", FixtureVrm::Version0, kOutlinePointers[0].c_str(), 2, 0.005},
        OutlineCase{"Vrm0NoOutline", FixtureVrm::Version0, kOutlinePointers[0].c_str(), 0, 0.0},
        OutlineCase{"Vrm0WidthAsText", FixtureVrm::Version0, kOutlinePointers[1].c_str(), "0.5",
                    0.0},
        OutlineCase{"Vrm0Centimetres", FixtureVrm::Version0, kOutlinePointers[1].c_str(), 2,
                    0.02},
        OutlineCase{"Vrm0AnotherShader", FixtureVrm::Version0, kOutlinePointers[2].c_str(),
                    "VRM/UnlitTexture", 0.0},
        OutlineCase{"Vrm0AnotherMaterialsName", FixtureVrm::Version0, kOutlinePointers[3].c_str(),
                    "Hair", 0.0},
        OutlineCase{"Vrm1ScreenMode", FixtureVrm::Version1, kOutlinePointers[4].c_str(),
                    "screenCoordinates", 0.005},
        OutlineCase{"Vrm1NoOutline", FixtureVrm::Version1, kOutlinePointers[4].c_str(), "none",
                    0.0},
        OutlineCase{"Vrm1ModeMissing", FixtureVrm::Version1, kOutlinePointers[4].c_str(), nullptr,
                    0.0},
        OutlineCase{"Vrm1NegativeWidth", FixtureVrm::Version1, kOutlinePointers[5].c_str(), -1,
                    0.0},
        OutlineCase{"Vrm1MtoonNotAnObject", FixtureVrm::Version1, kVrm1Mtoon, "mtoon", 0.0}),
    CaseName<OutlineCase>);

// A valid file broken in one place of its container.
struct ContainerCase {
  // breakIt takes a valid GLB by value and returns a broken copy, and error is a substring the
  // message must contain.
  const char* name;
  std::vector<std::uint8_t> (*breakIt)(std::vector<std::uint8_t> glb);
  const char* error;  // a part of the message
};

// Writes word little-endian at offset without bounds checks, so offset + 4 must not exceed
// bytes.size().
void SetWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t word) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// Reads the little-endian word that SetWord writes, under the same bounds precondition.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return word;
}

// The 12-byte GLB header holds magic, version and total length, so the first chunk's length word
// is at 12 and its type word at 16.
constexpr std::size_t kJsonLength = 12;
constexpr std::size_t kJsonType = 16;

// 20 is the header plus the JSON chunk's own 8-byte header. With a JSON length of 1000, the binary
// chunk's length word sits at 1020.
std::size_t BinaryChunkAt(const std::vector<std::uint8_t>& glb) { return 20 + WordAt(glb, kJsonLength); }

class GlbContainerTest : public testing::TestWithParam<ContainerCase> {};

// The message must contain the case's text and stay on one line, so it can be shown as a single
// error line.
TEST_P(GlbContainerTest, IsRefusedWithOneLine) {
  const VrmReadResult read = ReadVrmExtensions(GetParam().breakIt(MakeHumanoidGlb()));
  EXPECT_FALSE(read.vrm.has_value());
  EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
  EXPECT_EQ(read.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GlbContainerTest,
    testing::Values(
        ContainerCase{"Empty", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>(); },
                      "not a binary glTF file"},
        ContainerCase{"ShorterThanItsHeader",
                      [](std::vector<std::uint8_t> glb) {
                        // 11 bytes cannot hold the 12-byte header.
                        glb.resize(11);
                        return glb;
                      },
                      "not a binary glTF file"},
        ContainerCase{"WrongMagic",
                      [](std::vector<std::uint8_t> glb) {
                        // Changing one magic byte is enough for the file to be refused as a GLB.
                        glb[0] = 'G';
                        return glb;
                      },
                      "not a binary glTF file"},
        ContainerCase{"Version1",
                      [](std::vector<std::uint8_t> glb) {
                        // The version word at offset 4 is set to 1.
                        SetWord(glb, 4, 1);
                        return glb;
                      },
                      "version other than 2"},
        ContainerCase{"CutShort",
                      [](std::vector<std::uint8_t> glb) {
                        // The total length at offset 8 still counts the 4 bytes that were removed.
                        glb.resize(glb.size() - 4);
                        return glb;
                      },
                      "cut short"},
        ContainerCase{"JsonChunkPastTheEnd",
                      [](std::vector<std::uint8_t> glb) {
                        // 20 + 0xFFFFFFF0 lies far past the end, and the sum must not wrap round
                        // to a small offset.
                        SetWord(glb, kJsonLength, 0xFFFFFFF0u);
                        return glb;
                      },
                      "cut short"},
        ContainerCase{"BinaryChunkPastTheEnd",
                      [](std::vector<std::uint8_t> glb) {
                        const std::size_t binary = BinaryChunkAt(glb);
                        // Growing the binary chunk's declared length by 4 makes it overrun the
                        // file.
                        SetWord(glb, binary, WordAt(glb, binary) + 4);
                        return glb;
                      },
                      "cut short"},
        ContainerCase{"ChunkHeaderCutShort",
                      [](std::vector<std::uint8_t> glb) {
                        // The declared length now includes 4 extra bytes, which are too few for an
                        // 8-byte chunk header.
                        glb.insert(glb.end(), 4, 0);
                        SetWord(glb, 8, static_cast<std::uint32_t>(glb.size()));
                        return glb;
                      },
                      "cut short"},
        ContainerCase{"NoChunks",
                      [](std::vector<std::uint8_t> glb) {
                        // Only the header is left, and it declares exactly 12 bytes, so the file
                        // has no chunks at all.
                        glb.resize(12);
                        SetWord(glb, 8, 12);
                        return glb;
                      },
                      "without a JSON chunk"},
        ContainerCase{"JsonChunkNotFirst",
                      [](std::vector<std::uint8_t> glb) {
                        // The first chunk's type is set to another chunk type, so the JSON chunk
                        // is not first.
                        SetWord(glb, kJsonType, 0x004E4942);
                        return glb;
                      },
                      "without its JSON chunk first"},
        ContainerCase{"InvalidJson",
                      [](std::vector<std::uint8_t>) {
                        // The JSON text ends after a comma, so it cannot be parsed.
                        return PackGlb(R"({"asset": {"version": "2.0"},)", {});
                      },
                      "malformed"},
        ContainerCase{"JsonNotAnObject",
                      [](std::vector<std::uint8_t>) { return PackGlb("[1, 2]", {}); },
                      "not an object"}),
    CaseName<ContainerCase>);

// The reader goes by the header's length, so three extra bytes after it change nothing.
TEST(VrmExtensionsTest, TrailingBytesAfterTheFilesLengthAreIgnored) {
  std::vector<std::uint8_t> glb = MakeHumanoidGlb(HumanoidOptions{.vrm = FixtureVrm::Version1});
  glb.insert(glb.end(), {1, 2, 3});
  const VrmReadResult read = ReadVrmExtensions(glb);
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.vrm.has_value());
}

// LooksLikeGlb needs the full 12-byte header with the right magic and version 2. A truncated
// header, version 1 and plain JSON text all fail.
TEST(VrmExtensionsTest, LooksLikeGlbChecksTheMagicAndVersion) {
  const std::vector<std::uint8_t> glb = MakeHumanoidGlb();
  EXPECT_TRUE(LooksLikeGlb(glb));
  EXPECT_FALSE(LooksLikeGlb(std::span(glb).first(11)));
  std::vector<std::uint8_t> version1 = glb;
  SetWord(version1, 4, 1);
  EXPECT_FALSE(LooksLikeGlb(version1));
  const std::string text = R"({"asset": {"version": "2.0"}})";
  EXPECT_FALSE(LooksLikeGlb(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace
