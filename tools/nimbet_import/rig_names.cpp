/*
 * Finds the humanoid bone or expression a node or morph target name stands for by exact match
 * against fixed lists of known lower-case spellings. A bone name is folded to lower case, cut to
 * what follows its last ':' or '|', stripped of a deform or biped root prefix and then of one side
 * marker, and the base left over must equal a listed name; the side then picks the left or right
 * bone. A morph name is tried whole, then after its last dot, then from its last "fcl_". Names
 * over kLongestName bytes are refused before any of this.
 */
#include "tools/nimbet_import/rig_names.h"

#include <array>
#include <string>

namespace {

// Names longer than any rig's are not worth reading: they name no bone or morph we know.
constexpr std::size_t kLongestName = 128;

// None means the name carried no side marker; paired bones need Left or Right.
enum class Side { None, Left, Right };

struct BoneName {
  std::u8string_view name;  // lower case
  // Paired bones are listed once, as the left one; RightOf gives the right.
  Side side;
  HumanBone bone;
};

// Exact names only: a near miss ("LeftHandIndex1", "HeadTop_End", "hair_head") is some other
// bone, and turning it as a limb would move the model strangely.
constexpr std::array kBoneNames{
    // Middle of the body: mixamo, VRoid, Blender, Unreal, 3ds Max biped.
    BoneName{u8"hips", Side::None, HumanBone::Hips},
    BoneName{u8"hip", Side::None, HumanBone::Hips},
    BoneName{u8"pelvis", Side::None, HumanBone::Hips},
    BoneName{u8"spine", Side::None, HumanBone::Spine},
    BoneName{u8"spine_01", Side::None, HumanBone::Spine},
    BoneName{u8"spine1", Side::None, HumanBone::Chest},
    BoneName{u8"spine_02", Side::None, HumanBone::Chest},
    BoneName{u8"chest", Side::None, HumanBone::Chest},
    BoneName{u8"spine2", Side::None, HumanBone::UpperChest},
    BoneName{u8"spine_03", Side::None, HumanBone::UpperChest},
    BoneName{u8"upperchest", Side::None, HumanBone::UpperChest},
    BoneName{u8"upper_chest", Side::None, HumanBone::UpperChest},
    BoneName{u8"neck", Side::None, HumanBone::Neck},
    BoneName{u8"neck_01", Side::None, HumanBone::Neck},
    BoneName{u8"head", Side::None, HumanBone::Head},
    BoneName{u8"jaw", Side::None, HumanBone::Jaw},
    // MMD.
    BoneName{u8"センター", Side::None, HumanBone::Hips},
    BoneName{u8"下半身", Side::None, HumanBone::Hips},
    BoneName{u8"上半身", Side::None, HumanBone::Spine},
    BoneName{u8"上半身2", Side::None, HumanBone::Chest},
    BoneName{u8"上半身２", Side::None, HumanBone::Chest},
    BoneName{u8"首", Side::None, HumanBone::Neck},
    BoneName{u8"頭", Side::None, HumanBone::Head},
    // One of a pair, once its side is taken off.
    BoneName{u8"eye", Side::Left, HumanBone::LeftEye},
    BoneName{u8"shoulder", Side::Left, HumanBone::LeftShoulder},
    BoneName{u8"clavicle", Side::Left, HumanBone::LeftShoulder},
    BoneName{u8"upperarm", Side::Left, HumanBone::LeftUpperArm},
    BoneName{u8"upper_arm", Side::Left, HumanBone::LeftUpperArm},
    BoneName{u8"arm", Side::Left, HumanBone::LeftUpperArm},
    BoneName{u8"lowerarm", Side::Left, HumanBone::LeftLowerArm},
    BoneName{u8"lower_arm", Side::Left, HumanBone::LeftLowerArm},
    BoneName{u8"forearm", Side::Left, HumanBone::LeftLowerArm},
    BoneName{u8"hand", Side::Left, HumanBone::LeftHand},
    BoneName{u8"upleg", Side::Left, HumanBone::LeftUpperLeg},
    BoneName{u8"upperleg", Side::Left, HumanBone::LeftUpperLeg},
    BoneName{u8"upper_leg", Side::Left, HumanBone::LeftUpperLeg},
    BoneName{u8"thigh", Side::Left, HumanBone::LeftUpperLeg},
    BoneName{u8"lowerleg", Side::Left, HumanBone::LeftLowerLeg},
    BoneName{u8"lower_leg", Side::Left, HumanBone::LeftLowerLeg},
    BoneName{u8"shin", Side::Left, HumanBone::LeftLowerLeg},
    BoneName{u8"calf", Side::Left, HumanBone::LeftLowerLeg},
    BoneName{u8"foot", Side::Left, HumanBone::LeftFoot},
    BoneName{u8"toe", Side::Left, HumanBone::LeftToes},
    BoneName{u8"toes", Side::Left, HumanBone::LeftToes},
    BoneName{u8"toe0", Side::Left, HumanBone::LeftToes},
    BoneName{u8"toebase", Side::Left, HumanBone::LeftToes},
    BoneName{u8"toe_base", Side::Left, HumanBone::LeftToes},
    BoneName{u8"ball", Side::Left, HumanBone::LeftToes},
    BoneName{u8"目", Side::Left, HumanBone::LeftEye},
    BoneName{u8"肩", Side::Left, HumanBone::LeftShoulder},
    BoneName{u8"腕", Side::Left, HumanBone::LeftUpperArm},
    BoneName{u8"ひじ", Side::Left, HumanBone::LeftLowerArm},
    BoneName{u8"手首", Side::Left, HumanBone::LeftHand},
    BoneName{u8"足", Side::Left, HumanBone::LeftUpperLeg},
    BoneName{u8"ひざ", Side::Left, HumanBone::LeftLowerLeg},
    BoneName{u8"足首", Side::Left, HumanBone::LeftFoot},
    BoneName{u8"つま先", Side::Left, HumanBone::LeftToes},
};

// Mixamo's "LeftLeg" is the lower leg, but "Leg.L" is the upper one in some Blender rigs: only
// the mixamo form is sure.
constexpr BoneName kMixamoLowerLeg{u8"leg", Side::Left, HumanBone::LeftLowerLeg};

// The right-hand bone of each left-hand one: HumanBone lists the right side's shoulder to hand
// and upper leg to toes right after the left side's.
HumanBone RightOf(HumanBone left) {
  // The eyes lie outside the arm and leg runs, so their pair is named directly.
  if (left == HumanBone::LeftEye) return HumanBone::RightEye;
  // Each right bone sits four places after its left one, so RightOf(LeftHand) is the fourth slot
  // past LeftHand.
  return static_cast<HumanBone>(static_cast<std::int32_t>(left) + 4);
}

// Only ASCII A–Z are folded; the bytes of multibyte UTF-8 characters are all above 'Z' and pass
// unchanged, so the Japanese names must match exactly.
std::u8string AsciiLowerCase(std::string_view text) {
  std::u8string lower;
  lower.reserve(text.size());
  for (const char byte : text) {
    const char folded = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
    // Bytes are kept as they are, only retyped, so the result compares with the u8 lists.
    lower.push_back(static_cast<char8_t>(folded));
  }
  return lower;
}

// Leaves `text` untouched on a miss, and the result lets callers chain tries with ||.
bool TakePrefix(std::u8string_view& text, std::u8string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool TakeSuffix(std::u8string_view& text, std::u8string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.remove_suffix(suffix.size());
  return true;
}

// What names the bone in a node's name: after a namespace or a path ("mixamorig:",
// "Armature|"), and without Blender's deform prefix or a 3ds Max biped's root name.
std::u8string_view BoneNamePart(std::u8string_view name) {
  // The last of either separator wins, so "mixamorig:LeftArm" keeps "leftarm" and "a|b:hips" keeps
  // "hips".
  const std::size_t separator = name.find_last_of(u8":|");
  if (separator != std::u8string_view::npos) name.remove_prefix(separator + 1);
  TakePrefix(name, u8"def-");
  // || stops at the first match, so at most one biped root prefix is taken off.
  TakePrefix(name, u8"bip01 ") || TakePrefix(name, u8"bip001 ");
  return name;
}

struct Sided {
  std::u8string_view base;
  Side side = Side::None;
  bool mixamoPrefix = false;  // "Left"/"Right" run straight into the name, as mixamo writes it
};

// At most one side marker is removed, tried in this order: separated prefixes, then a bare
// "left"/"right", then suffixes. "upper_arm.l" gives "upper_arm", Left; "leftupleg" gives "upleg",
// Left, with mixamoPrefix set.
Sided TakeSide(std::u8string_view name) {
  // Centre-line names end here with no side, so later suffix checks cannot give them one.
  if (TakePrefix(name, u8"j_bip_c_")) return {name, Side::None};
  for (const auto& [prefix, side] : {std::pair{u8"j_bip_l_", Side::Left}, {u8"j_bip_r_", Side::Right},
                                     {u8"left_", Side::Left}, {u8"right_", Side::Right},
                                     {u8"l_", Side::Left}, {u8"r_", Side::Right},
                                     {u8"l ", Side::Left}, {u8"r ", Side::Right},
                                     {u8"左", Side::Left}, {u8"右", Side::Right}}) {
    if (TakePrefix(name, prefix)) return {name, side};
  }
  // Tried after "left_" and "right_" so that "left_hand" leaves "hand", not "_hand".
  for (const auto& [prefix, side] : {std::pair{u8"left", Side::Left}, {u8"right", Side::Right}}) {
    if (TakePrefix(name, prefix)) return {name, side, true};
  }
  for (const auto& [suffix, side] : {std::pair{u8".l", Side::Left}, {u8".r", Side::Right},
                                     {u8"_l", Side::Left}, {u8"_r", Side::Right},
                                     {u8"_left", Side::Left}, {u8"_right", Side::Right}}) {
    if (TakeSuffix(name, suffix)) return {name, side};
  }
  return {name, Side::None};
}

// A sided base must meet a paired entry and an unsided one a middle entry: a bare "hand" or
// "l_hips" maps to nothing.
std::optional<HumanBone> BoneOf(const BoneName& entry, Side side) {
  if ((entry.side == Side::None) != (side == Side::None)) return std::nullopt;
  return side == Side::Right ? RightOf(entry.bone) : entry.bone;
}

struct MorphName {
  std::u8string_view name;  // lower case
  Expression expression;
};

// Lower-case exact names; an expression has several spellings, one per naming scheme.
constexpr std::array kMorphNames{
    MorphName{u8"blink", Expression::Blink},
    MorphName{u8"eyes_closed", Expression::Blink},
    MorphName{u8"eye_close", Expression::Blink},
    MorphName{u8"fcl_eye_close", Expression::Blink},
    MorphName{u8"まばたき", Expression::Blink},
    MorphName{u8"blink_l", Expression::BlinkLeft},
    MorphName{u8"blink_left", Expression::BlinkLeft},
    MorphName{u8"eyeblinkleft", Expression::BlinkLeft},
    MorphName{u8"eyeblink_l", Expression::BlinkLeft},
    MorphName{u8"fcl_eye_close_l", Expression::BlinkLeft},
    MorphName{u8"ウィンク", Expression::BlinkLeft},
    MorphName{u8"blink_r", Expression::BlinkRight},
    MorphName{u8"blink_right", Expression::BlinkRight},
    MorphName{u8"eyeblinkright", Expression::BlinkRight},
    MorphName{u8"eyeblink_r", Expression::BlinkRight},
    MorphName{u8"fcl_eye_close_r", Expression::BlinkRight},
    MorphName{u8"ウィンク右", Expression::BlinkRight},
    MorphName{u8"a", Expression::Aa},
    MorphName{u8"aa", Expression::Aa},
    MorphName{u8"mouth_a", Expression::Aa},
    MorphName{u8"fcl_mth_a", Expression::Aa},
    MorphName{u8"v_aa", Expression::Aa},
    MorphName{u8"jawopen", Expression::Aa},
    MorphName{u8"あ", Expression::Aa},
    MorphName{u8"i", Expression::Ih},
    MorphName{u8"ih", Expression::Ih},
    MorphName{u8"mouth_i", Expression::Ih},
    MorphName{u8"fcl_mth_i", Expression::Ih},
    MorphName{u8"v_ih", Expression::Ih},
    MorphName{u8"い", Expression::Ih},
    MorphName{u8"u", Expression::Ou},
    MorphName{u8"ou", Expression::Ou},
    MorphName{u8"mouth_u", Expression::Ou},
    MorphName{u8"fcl_mth_u", Expression::Ou},
    MorphName{u8"v_ou", Expression::Ou},
    MorphName{u8"う", Expression::Ou},
    MorphName{u8"e", Expression::Ee},
    MorphName{u8"ee", Expression::Ee},
    MorphName{u8"mouth_e", Expression::Ee},
    MorphName{u8"fcl_mth_e", Expression::Ee},
    MorphName{u8"v_e", Expression::Ee},
    MorphName{u8"え", Expression::Ee},
    MorphName{u8"o", Expression::Oh},
    MorphName{u8"oh", Expression::Oh},
    MorphName{u8"mouth_o", Expression::Oh},
    MorphName{u8"fcl_mth_o", Expression::Oh},
    MorphName{u8"v_oh", Expression::Oh},
    MorphName{u8"お", Expression::Oh},
    MorphName{u8"joy", Expression::Happy},
    MorphName{u8"happy", Expression::Happy},
    MorphName{u8"smile", Expression::Happy},
    MorphName{u8"fcl_all_joy", Expression::Happy},
    MorphName{u8"笑い", Expression::Happy},
    MorphName{u8"angry", Expression::Angry},
    MorphName{u8"fcl_all_angry", Expression::Angry},
    MorphName{u8"怒り", Expression::Angry},
    MorphName{u8"sorrow", Expression::Sad},
    MorphName{u8"sad", Expression::Sad},
    MorphName{u8"fcl_all_sorrow", Expression::Sad},
    MorphName{u8"困る", Expression::Sad},
    MorphName{u8"fun", Expression::Relaxed},
    MorphName{u8"relaxed", Expression::Relaxed},
    MorphName{u8"fcl_all_fun", Expression::Relaxed},
    MorphName{u8"surprised", Expression::Surprised},
    MorphName{u8"fcl_all_surprised", Expression::Surprised},
    MorphName{u8"驚き", Expression::Surprised},
};

// Linear scan, first equal name wins; nullopt when none matches.
std::optional<Expression> ExpressionNamed(std::u8string_view name) {
  for (const MorphName& entry : kMorphNames) {
    if (entry.name == name) return entry.expression;
  }
  return std::nullopt;
}

}  // namespace

std::optional<HumanBone> HumanBoneOfName(std::string_view name) {
  // Overlong names are refused before any copy is made.
  if (name.size() > kLongestName) return std::nullopt;
  const std::u8string lower = AsciiLowerCase(name);
  // The views point into `lower`, which lives to the end of the call.
  const Sided sided = TakeSide(BoneNamePart(lower));
  for (const BoneName& entry : kBoneNames) {
    // The first name match ends the search, even if its side does not fit.
    if (entry.name == sided.base) return BoneOf(entry, sided.side);
  }
  // Only a bare "Left"/"Right" run into "leg" counts: "LeftLeg" gives LeftLowerLeg, while "Leg.L"
  // matches nothing.
  if (sided.mixamoPrefix && sided.base == kMixamoLowerLeg.name) {
    return BoneOf(kMixamoLowerLeg, sided.side);
  }
  return std::nullopt;
}

// "Face.M_F00_000_00_Fcl_EYE_Close" misses whole and after its last dot, then "fcl_eye_close" from
// the last "fcl_" gives Blink.
std::optional<Expression> ExpressionOfMorphName(std::string_view name) {
  if (name.size() > kLongestName) return std::nullopt;
  const std::u8string lower = AsciiLowerCase(name);
  if (const auto whole = ExpressionNamed(lower)) return whole;
  // Exporters put the mesh or the blend-shape node before the morph's own name
  // ("Face.M_F00_000_00_Fcl_EYE_Close", "vrc.v_aa", "blendShape1.Blink").
  const std::size_t dot = lower.find_last_of(u8'.');
  if (dot != std::u8string::npos) {
    // Only the text after the last dot is tried.
    if (const auto last = ExpressionNamed(std::u8string_view(lower).substr(dot + 1))) return last;
  }
  const std::size_t vroid = lower.rfind(u8"fcl_");
  // A "fcl_" at position 0 was already tried as the whole name.
  if (vroid != std::u8string::npos && vroid > 0) {
    // The last "fcl_" is used, and a miss there is returned as nullopt.
    return ExpressionNamed(std::u8string_view(lower).substr(vroid));
  }
  return std::nullopt;
}
