/*
 * Tests the name matching that maps a rig's bone names to human bones and a face's morph names to
 * expressions. Each table case is turned into plain bytes with Utf8Bytes before matching, and the
 * same bytes are printed on failure. A final test feeds overlong, cut-short and non-UTF-8 names to
 * both matchers and expects no match from either.
 */
#include "tools/nimbet_import/rig_names.h"

#include <gtest/gtest.h>

#include <string>

#include "xml/code_pages.h"

namespace {

// An empty `bone` means the name must match no bone at all.
struct BoneCase {
  std::u8string name;
  std::optional<HumanBone> bone;
};

// The cases show several rules. A prefix before ':' or '|' is skipped. A side may be written as a
// suffix ".L", ".l" or "_L", a prefix "L_", a word "Left" before or "left" after, or a separate
// word between. Numbered spine bones map by number: "Spine" is the spine, "Spine1" the chest,
// "Spine2" the upper chest. "LeftArm" is the upper arm, "LeftUpLeg" the upper leg and "LeftLeg"
// the lower leg. Names in Japanese are matched as UTF-8 bytes.
TEST(RigNamesTest, TheUsualRigsBoneNamesAreKnown) {
  const BoneCase cases[] = {
      // VRoid
      {u8"J_Bip_C_Hips", HumanBone::Hips},
      {u8"J_Bip_C_Spine", HumanBone::Spine},
      {u8"J_Bip_C_Chest", HumanBone::Chest},
      {u8"J_Bip_C_UpperChest", HumanBone::UpperChest},
      {u8"J_Bip_C_Neck", HumanBone::Neck},
      {u8"J_Bip_C_Head", HumanBone::Head},
      {u8"J_Bip_L_Shoulder", HumanBone::LeftShoulder},
      {u8"J_Bip_L_UpperArm", HumanBone::LeftUpperArm},
      {u8"J_Bip_L_LowerArm", HumanBone::LeftLowerArm},
      {u8"J_Bip_L_Hand", HumanBone::LeftHand},
      {u8"J_Bip_R_Hand", HumanBone::RightHand},
      {u8"J_Bip_L_UpperLeg", HumanBone::LeftUpperLeg},
      {u8"J_Bip_L_LowerLeg", HumanBone::LeftLowerLeg},
      {u8"J_Bip_L_Foot", HumanBone::LeftFoot},
      {u8"J_Bip_R_ToeBase", HumanBone::RightToes},
      // mixamo, with and without its namespace, and below an armature
      {u8"mixamorig:Hips", HumanBone::Hips},
      {u8"mixamorig1:Spine", HumanBone::Spine},
      {u8"mixamorig:Spine1", HumanBone::Chest},
      {u8"mixamorig:Spine2", HumanBone::UpperChest},
      {u8"mixamorig:Neck", HumanBone::Neck},
      {u8"Armature|mixamorig:Head", HumanBone::Head},
      {u8"mixamorig:LeftShoulder", HumanBone::LeftShoulder},
      {u8"mixamorig:LeftArm", HumanBone::LeftUpperArm},
      {u8"mixamorig:LeftForeArm", HumanBone::LeftLowerArm},
      {u8"mixamorig:RightHand", HumanBone::RightHand},
      {u8"LeftUpLeg", HumanBone::LeftUpperLeg},
      {u8"mixamorig:LeftLeg", HumanBone::LeftLowerLeg},
      {u8"mixamorig:RightLeg", HumanBone::RightLowerLeg},
      {u8"mixamorig:LeftFoot", HumanBone::LeftFoot},
      {u8"mixamorig:RightToeBase", HumanBone::RightToes},
      // Blender, Rigify's deform bones, and the usual spellings of a side
      {u8"hips", HumanBone::Hips},
      {u8"pelvis", HumanBone::Hips},
      {u8"chest", HumanBone::Chest},
      {u8"shoulder.L", HumanBone::LeftShoulder},
      {u8"DEF-upper_arm.L", HumanBone::LeftUpperArm},
      {u8"forearm.R", HumanBone::RightLowerArm},
      {u8"hand.l", HumanBone::LeftHand},
      {u8"thigh.L", HumanBone::LeftUpperLeg},
      {u8"shin.R", HumanBone::RightLowerLeg},
      {u8"foot.L", HumanBone::LeftFoot},
      {u8"toe.R", HumanBone::RightToes},
      {u8"UpperArm_L", HumanBone::LeftUpperArm},
      {u8"upper_arm_R", HumanBone::RightUpperArm},
      {u8"Arm.L", HumanBone::LeftUpperArm},
      {u8"L_UpperArm", HumanBone::LeftUpperArm},
      {u8"R_Hand", HumanBone::RightHand},
      {u8"Left_Hand", HumanBone::LeftHand},
      {u8"hand_left", HumanBone::LeftHand},
      // Unreal and 3ds Max
      {u8"spine_01", HumanBone::Spine},
      {u8"clavicle_l", HumanBone::LeftShoulder},
      {u8"calf_r", HumanBone::RightLowerLeg},
      {u8"Bip01 L UpperArm", HumanBone::LeftUpperArm},
      {u8"Bip01 Pelvis", HumanBone::Hips},
      // MMD, in UTF-8
      {u8"センター", HumanBone::Hips},
      {u8"下半身", HumanBone::Hips},
      {u8"上半身", HumanBone::Spine},
      {u8"上半身2", HumanBone::Chest},
      {u8"首", HumanBone::Neck},
      {u8"頭", HumanBone::Head},
      {u8"左肩", HumanBone::LeftShoulder},
      {u8"左腕", HumanBone::LeftUpperArm},
      {u8"左ひじ", HumanBone::LeftLowerArm},
      {u8"左手首", HumanBone::LeftHand},
      {u8"右肩", HumanBone::RightShoulder},
      {u8"右腕", HumanBone::RightUpperArm},
      {u8"右ひじ", HumanBone::RightLowerArm},
      {u8"右手首", HumanBone::RightHand},
      {u8"左足", HumanBone::LeftUpperLeg},
      {u8"左ひざ", HumanBone::LeftLowerLeg},
      {u8"左足首", HumanBone::LeftFoot},
      {u8"左つま先", HumanBone::LeftToes},
      {u8"右足", HumanBone::RightUpperLeg},
      {u8"右足首", HumanBone::RightFoot},
      // Near misses: fingers, bone ends, hair, the armature, twist and IK helpers, a side on a
      // bone of the middle, a pair's bone without a side, Blender's ambiguous "Leg.L".
      {u8"mixamorig:LeftHandIndex1", std::nullopt},
      {u8"mixamorig:HeadTop_End", std::nullopt},
      {u8"mixamorig:LeftToe_End", std::nullopt},
      {u8"hair_head", std::nullopt},
      {u8"ArmatureRoot", std::nullopt},
      {u8"Armature", std::nullopt},
      {u8"Root", std::nullopt},
      {u8"J_Sec_Hair1_01", std::nullopt},
      {u8"upper_arm.L.001", std::nullopt},
      {u8"左腕捩", std::nullopt},
      {u8"左足ＩＫ", std::nullopt},
      {u8"Head.L", std::nullopt},
      {u8"hand", std::nullopt},
      {u8"Leg.L", std::nullopt},
      {u8"Left", std::nullopt},
      {u8"mixamorig:Hips_$AssimpFbx$_Translation", std::nullopt},
      {u8"", std::nullopt},
  };
  for (const BoneCase& test : cases) {
    // The message prints the bytes, so a failing case can be told apart even when its name is not
    // ASCII.
    EXPECT_EQ(HumanBoneOfName(Utf8Bytes(test.name)), test.bone) << Utf8Bytes(test.name);
  }
}

// An empty `expression` means the morph must match no expression.
struct MorphCase {
  std::u8string name;
  std::optional<Expression> expression;
};

// The cases show that matching ignores case ("blink" and "Blink", "a" and "A"). A mesh or node
// name before the last '.' is dropped. A one-eye blink is told apart by a side suffix. The near
// misses show that a known name followed by more text, such as a side plus "_Bottom", does not
// match.
TEST(RigNamesTest, TheUsualExpressionMorphsAreKnown) {
  const MorphCase cases[] = {
      {u8"blink", Expression::Blink},
      {u8"Blink", Expression::Blink},
      {u8"eyes_closed", Expression::Blink},
      {u8"Fcl_EYE_Close", Expression::Blink},
      {u8"まばたき", Expression::Blink},
      {u8"blink_l", Expression::BlinkLeft},
      {u8"Fcl_EYE_Close_L", Expression::BlinkLeft},
      {u8"ウィンク", Expression::BlinkLeft},
      {u8"Fcl_EYE_Close_R", Expression::BlinkRight},
      {u8"ウィンク右", Expression::BlinkRight},
      {u8"a", Expression::Aa},
      {u8"aa", Expression::Aa},
      {u8"A", Expression::Aa},
      {u8"mouth_a", Expression::Aa},
      {u8"Fcl_MTH_A", Expression::Aa},
      {u8"vrc.v_aa", Expression::Aa},
      {u8"あ", Expression::Aa},
      {u8"jawOpen", Expression::Aa},
      {u8"ih", Expression::Ih},
      {u8"い", Expression::Ih},
      {u8"ou", Expression::Ou},
      {u8"う", Expression::Ou},
      {u8"ee", Expression::Ee},
      {u8"え", Expression::Ee},
      {u8"oh", Expression::Oh},
      {u8"お", Expression::Oh},
      {u8"joy", Expression::Happy},
      {u8"Happy", Expression::Happy},
      {u8"smile", Expression::Happy},
      {u8"Fcl_ALL_Joy", Expression::Happy},
      {u8"笑い", Expression::Happy},
      {u8"angry", Expression::Angry},
      {u8"Fcl_ALL_Angry", Expression::Angry},
      {u8"怒り", Expression::Angry},
      {u8"sorrow", Expression::Sad},
      {u8"sad", Expression::Sad},
      {u8"Fcl_ALL_Sorrow", Expression::Sad},
      {u8"困る", Expression::Sad},
      {u8"fun", Expression::Relaxed},
      {u8"relaxed", Expression::Relaxed},
      {u8"Fcl_ALL_Fun", Expression::Relaxed},
      {u8"surprised", Expression::Surprised},
      {u8"Fcl_ALL_Surprised", Expression::Surprised},
      {u8"驚き", Expression::Surprised},
      // The exporter's mesh or node before the morph's name
      {u8"Face.M_F00_000_00_Fcl_EYE_Close", Expression::Blink},
      {u8"blendShape1.Blink", Expression::Blink},
      // Other morphs of a face
      {u8"Fcl_EYE_Close_R_Bottom", std::nullopt},
      {u8"Fcl_BRW_Angry", std::nullopt},
      {u8"vrc.v_sil", std::nullopt},
      {u8"mouth_smile_wide", std::nullopt},
      {u8"あ２", std::nullopt},
      {u8"Face.", std::nullopt},
      {u8"", std::nullopt},
  };
  for (const MorphCase& test : cases) {
    EXPECT_EQ(ExpressionOfMorphName(Utf8Bytes(test.name)), test.expression)
        << Utf8Bytes(test.name);
  }
}

// Each name must give no bone and no expression: a 100000-byte name, a prefix followed by
// thousands of colons, a UTF-8 sequence cut off, bytes that are not UTF-8 with an embedded NUL,
// and a valid bone name after 200 path separators. The last case shows that a path prefix past
// some length stops the name from matching at all.
TEST(RigNamesTest, AnyBytesOfAnyLengthAreSafelyUnknown) {
  const std::string bytes[] = {
      std::string(100000, 'A'),
      std::string("mixamorig:") + std::string(5000, ':'),
      std::string("\xE5\xB7", 2),          // "左" cut short
      std::string("\xFF\xFEhips\0", 7),   // not UTF-8, with a NUL
      std::string(200, '|') + "Hips",     // a hip bone after too long a path
  };
  for (const std::string& name : bytes) {
    EXPECT_EQ(HumanBoneOfName(name), std::nullopt);
    EXPECT_EQ(ExpressionOfMorphName(name), std::nullopt);
  }
}

}  // namespace
