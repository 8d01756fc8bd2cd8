/*
 * Generates a skinned humanoid test model as glTF. Joint rest poses from HumanoidJoints, mapped
 * into the chosen file space, become the joint nodes and the inverse bind matrices. The body and
 * head meshes become primitives with positions, normals, UVs, joint and weight sets and optional
 * morph targets. A generated PNG becomes the one material's texture, and optional clips turn the
 * left arm, bob the hips and drive face morph weights. Node 0 is the root, joint j is node j + 1
 * in HumanoidJoints order, and the Body and Face nodes follow. A VRM 0 or 1 extension can map
 * humanoid bones and expressions onto those nodes and morphs, and all binary data passes through
 * one GlbBuilder in call order.
 */
#include "tests/unit/import/gltf_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>

// The PNG writer is compiled here, private to this file, so that no library the tests link can
// clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/nimbet_import/rotation.h"

namespace {

using nlohmann::json;

// A bone's name in each naming convention; the last three are chosen by FixtureRig in
// HumanoidBoneName.
struct BoneNames {
  HumanBone bone;
  const char* vrm;  // the humanoid map's name, the same in both VRM versions
  const char* vroid;
  const char* mixamo;
  const char* blender;
};

// Nineteen rows. Vrm0Extension and Vrm1Extension dereference NamesOf for each joint, so every bone
// in HumanoidJoints must have a row here.
constexpr BoneNames kBoneNames[] = {
    {HumanBone::Hips, "hips", "J_Bip_C_Hips", "mixamorig:Hips", "hips"},
    {HumanBone::Spine, "spine", "J_Bip_C_Spine", "mixamorig:Spine", "spine"},
    {HumanBone::Chest, "chest", "J_Bip_C_Chest", "mixamorig:Spine1", "chest"},
    {HumanBone::Neck, "neck", "J_Bip_C_Neck", "mixamorig:Neck", "neck"},
    {HumanBone::Head, "head", "J_Bip_C_Head", "mixamorig:Head", "head"},
    {HumanBone::LeftShoulder, "leftShoulder", "J_Bip_L_Shoulder", "mixamorig:LeftShoulder", "shoulder.L"},
    {HumanBone::LeftUpperArm, "leftUpperArm", "J_Bip_L_UpperArm", "mixamorig:LeftArm", "upper_arm.L"},
    {HumanBone::LeftLowerArm, "leftLowerArm", "J_Bip_L_LowerArm", "mixamorig:LeftForeArm", "forearm.L"},
    {HumanBone::LeftHand, "leftHand", "J_Bip_L_Hand", "mixamorig:LeftHand", "hand.L"},
    {HumanBone::RightShoulder, "rightShoulder", "J_Bip_R_Shoulder", "mixamorig:RightShoulder", "shoulder.R"},
    {HumanBone::RightUpperArm, "rightUpperArm", "J_Bip_R_UpperArm", "mixamorig:RightArm", "upper_arm.R"},
    {HumanBone::RightLowerArm, "rightLowerArm", "J_Bip_R_LowerArm", "mixamorig:RightForeArm", "forearm.R"},
    {HumanBone::RightHand, "rightHand", "J_Bip_R_Hand", "mixamorig:RightHand", "hand.R"},
    {HumanBone::LeftUpperLeg, "leftUpperLeg", "J_Bip_L_UpperLeg", "mixamorig:LeftUpLeg", "thigh.L"},
    {HumanBone::LeftLowerLeg, "leftLowerLeg", "J_Bip_L_LowerLeg", "mixamorig:LeftLeg", "shin.L"},
    {HumanBone::LeftFoot, "leftFoot", "J_Bip_L_Foot", "mixamorig:LeftFoot", "foot.L"},
    {HumanBone::RightUpperLeg, "rightUpperLeg", "J_Bip_R_UpperLeg", "mixamorig:RightUpLeg", "thigh.R"},
    {HumanBone::RightLowerLeg, "rightLowerLeg", "J_Bip_R_LowerLeg", "mixamorig:RightLeg", "shin.R"},
    {HumanBone::RightFoot, "rightFoot", "J_Bip_R_Foot", "mixamorig:RightFoot", "foot.R"},
};

// Linear search by bone; nullptr when the bone has no row.
const BoneNames* NamesOf(HumanBone bone) {
  const auto found = std::ranges::find(kBoneNames, bone, &BoneNames::bone);
  return found == std::end(kBoneNames) ? nullptr : &*found;
}

struct ExpressionNames {
  Expression expression;
  const char* vrm0Name;
  const char* vrm0Preset;
  const char* vrm1Preset;
};

constexpr ExpressionNames kExpressionNames[] = {
    {Expression::Blink, "Blink", "blink", "blink"},
    {Expression::Aa, "A", "a", "aa"},
    {Expression::Happy, "Joy", "joy", "happy"},
};

// Dereferences the search result unchecked, so each expression passed in must have a row in
// kExpressionNames.
const ExpressionNames& NamesOf(Expression expression) {
  return *std::ranges::find(kExpressionNames, expression, &ExpressionNames::expression);
}

// From the humanoid's own space (y up, facing +z) to the space the file stores it in: turned to
// face -z for VRM 0.x, and z-up under the centimetre root. Both are rotations, so directions,
// offsets and rotation axes map the same way as points.
struct FileSpace {
  bool facesMinusZ = false;
  bool zUp = false;

  // The turn comes first, then the z-up swap: (1, 2, 3) with both flags gives (-1, 2, -3) and then
  // (-1, 3, 2).
  Vec3 operator()(Vec3 v) const {
    if (facesMinusZ) v = {-v.x, v.y, -v.z};
    // Maps +y to +z and +z to -y; the root's rotation in Nodes turns these back.
    if (zUp) v = {v.x, -v.z, v.y};
    return v;
  }
};

// Flattens to x y z triples in float precision after mapping each vector into the file's space.
std::vector<float> Floats(const std::vector<Vec3>& vectors, const FileSpace& space) {
  std::vector<float> values;
  for (const Vec3& v : vectors) {
    const Vec3 stored = space(v);
    values.insert(values.end(), {static_cast<float>(stored.x), static_cast<float>(stored.y),
                                 static_cast<float>(stored.z)});
  }
  return values;
}

// A joint's rest pose in the file's space, relative to the root node.
struct JointRest {
  Vec3 position;
  Quaternion rotation;
};

// The turn of +y onto `direction` along the shortest arc; half a turn about z for a bone that
// points straight down.
Quaternion TurnOfYOnto(const Vec3& direction) {
  // For a direction almost straight down the cross product below vanishes, so a fixed half turn
  // about z is used; the constructor takes w first.
  const Vec3 to = Normalised(direction);
  if (to.y < -0.999999) return {0.0, 0.0, 0.0, 1.0};
  const Vec3 axis = Cross({0, 1, 0}, to);
  // The unnormalised shortest-arc form (1 + cos, axis · sin) normalises to the half-angle
  // quaternion. For (1, 0, 0) the axis is (0, 0, -1), giving a quarter turn about -z that takes +y
  // onto +x.
  return Normalised(Quaternion{1.0 + to.y, axis.x, axis.y, axis.z});
}

// One rest per joint, in HumanoidJoints order, positioned in file space. The rotation aims +y from
// the joint toward its tip when jointAxesAlongBones is set; otherwise it is the default
// Quaternion{}.
std::vector<JointRest> JointRests(const HumanoidOptions& options, const FileSpace& space) {
  std::vector<JointRest> rests;
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    rests.push_back({space(joint.position), options.jointAxesAlongBones
                                                ? TurnOfYOnto(space(joint.tip - joint.position))
                                                : Quaternion{}});
  }
  return rests;
}

// The rest pose of a joint's parent; the root's for the hips.
JointRest ParentRest(const std::vector<JointRest>& rests, std::size_t joint) {
  // A negative parent means the root, which gets the default rest.
  const std::int32_t parent = HumanoidJoints()[joint].parent;
  return parent < 0 ? JointRest{} : rests[static_cast<std::size_t>(parent)];
}

// Conjugating the parent's rotation takes the joint's rotation into the parent's frame, so parent
// rotation times this local rotation gives back the joint's own.
Quaternion LocalRotation(const std::vector<JointRest>& rests, std::size_t joint) {
  return Multiply(Conjugate(ParentRest(rests, joint).rotation), rests[joint].rotation);
}

json JointNodes(const HumanoidOptions& options, const std::vector<JointRest>& rests) {
  const auto& joints = HumanoidJoints();
  json nodes = json::array();
  for (std::size_t j = 0; j < joints.size(); ++j) {
    const JointRest parent = ParentRest(rests, j);
    // glTF translations are in the parent's frame: the offset from the parent is turned by the
    // inverse of the parent's rotation.
    const Vec3 offset = Rotate(Conjugate(parent.rotation), rests[j].position - parent.position);
    json node = {{"name", HumanoidBoneName(joints[j].bone, options.rig)},
                 {"translation", {offset.x, offset.y, offset.z}}};
    if (options.jointAxesAlongBones) {
      const Quaternion turn = LocalRotation(rests, j);
      node["rotation"] = {turn.x, turn.y, turn.z, turn.w};
    }
    // Only later joints are scanned for children, so a joint must come after its parent in
    // HumanoidJoints; child + 1 skips the root at node 0.
    for (std::size_t child = j + 1; child < joints.size(); ++child) {
      if (joints[child].parent == static_cast<std::int32_t>(j)) node["children"].push_back(child + 1);
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

json Nodes(const HumanoidOptions& options, const std::vector<JointRest>& rests) {
  // Node 1 is the first joint.
  json root = {{"name", "Armature"}, {"children", {1, kBodyNode, kFaceNode}}};
  if (options.zUpCentimetres) {
    // (x, y, z, w) = (-√½, 0, 0, √½) is a quarter turn about -x, which undoes FileSpace's z-up
    // mapping; the scale is 100 on all three axes.
    root["rotation"] = {-std::sqrt(0.5), 0.0, 0.0, std::sqrt(0.5)};
    root["scale"] = {100.0, 100.0, 100.0};
  }
  json nodes = json::array({root});
  for (json& joint : JointNodes(options, rests)) nodes.push_back(std::move(joint));
  nodes.push_back({{"name", "Body"}, {"mesh", kBodyMesh}, {"skin", 0}});
  nodes.push_back({{"name", "Face"}, {"mesh", kFaceMesh}, {"skin", 0}});
  return nodes;
}

// Each joint's inverse bind matrix undoes its rest pose, column by column as glTF stores them.
json Skin(GlbBuilder& builder, const std::vector<JointRest>& rests) {
  std::vector<float> matrices;
  json joints = json::array();
  for (std::size_t j = 0; j < rests.size(); ++j) {
    // Rests are relative to the root, so each inverse undoes the joint's rest translation and
    // rotation in that frame. The matrix is indexed row * 4 + column and written out column by
    // column.
    const Matrix4x4 inverse = InverseAffine(Compose({rests[j].position, rests[j].rotation}));
    for (std::size_t column = 0; column < 4; ++column) {
      for (std::size_t row = 0; row < 4; ++row) {
        matrices.push_back(static_cast<float>(inverse[row * 4 + column]));
      }
    }
    // Joint j is node j + 1.
    joints.push_back(j + 1);
  }
  return {{"name", "Armature"},
          {"joints", joints},
          {"skeleton", 1},
          {"inverseBindMatrices", builder.AddFloats(matrices, 16, BufferUse::Other, false)}};
}

// JOINTS_n / WEIGHTS_n: the influences 4n to 4n + 3 of each vertex, zero where it has fewer.
void AddInfluenceSet(GlbBuilder& builder, const BodyMesh& mesh, std::size_t set,
                     json& attributes) {
  std::vector<std::uint8_t> joints;
  std::vector<float> weights;
  for (const auto& influences : mesh.influences) {
    // Set n covers influences 4n to 4n + 3: a vertex with 6 influences puts 4 and 5 in set 1,
    // followed by two zero pairs.
    for (std::size_t i = 4 * set; i < 4 * set + 4; ++i) {
      const bool used = i < influences.size();
      // Joint numbers are narrowed to a byte, so only joints 0 to 255 are stored as they are.
      joints.push_back(used ? static_cast<std::uint8_t>(influences[i].joint) : 0);
      weights.push_back(used ? influences[i].weight : 0.0f);
    }
  }
  const std::string suffix = std::to_string(set);
  attributes["JOINTS_" + suffix] = builder.AddJoints(joints);
  attributes["WEIGHTS_" + suffix] = builder.AddFloats(weights, 4, BufferUse::Vertices, false);
}

json Primitive(GlbBuilder& builder, const BodyMesh& mesh, const FileSpace& space) {
  std::vector<float> uvs;
  for (const auto& uv : mesh.uvs) uvs.insert(uvs.end(), uv.begin(), uv.end());
  json attributes = {
      {"POSITION", builder.AddFloats(Floats(mesh.positions, space), 3, BufferUse::Vertices, true)},
      {"NORMAL", builder.AddFloats(Floats(mesh.normals, space), 3, BufferUse::Vertices, false)},
      {"TEXCOORD_0", builder.AddFloats(uvs, 2, BufferUse::Vertices, false)}};
  // Starting at 1 keeps at least one set when no vertex has influences; the set count is the most
  // influences rounded up to fours, so 5 or 8 give two sets.
  std::size_t most = 1;
  for (const auto& influences : mesh.influences) most = std::max(most, influences.size());
  for (std::size_t set = 0; set * 4 < most; ++set) AddInfluenceSet(builder, mesh, set, attributes);

  json primitive = {{"attributes", attributes},
                    {"indices", builder.AddIndices(mesh.indices)},
                    {"material", 0},
                    {"mode", 4}};
  // Morph targets are position offsets, mapped like directions, and carry bounds like positions.
  for (const auto& offsets : mesh.morphOffsets) {
    primitive["targets"].push_back(
        {{"POSITION", builder.AddFloats(Floats(offsets, space), 3, BufferUse::Vertices, true)}});
  }
  return primitive;
}

json Meshes(GlbBuilder& builder, const HumanoidOptions& options, const FileSpace& space) {
  // Eight influences per vertex when extraInfluences is set, which makes Primitive write two
  // JOINTS/WEIGHTS sets.
  const BodyShape shape{options.subdivisions, options.extraInfluences ? 8u : 4u};
  json body = {{"name", "Body"},
               {"primitives", {Primitive(builder, MakeBodyMesh(shape), space)}}};
  json face = {{"name", "Face"},
               {"primitives", {Primitive(builder, MakeHeadMesh(shape, options.morphs), space)}}};
  if (options.morphs) {
    // One zero default weight per morph, with the names in extras.targetNames.
    face["weights"] = std::vector<double>(kFaceMorphs.size(), 0.0);
    face["extras"]["targetNames"] = kFaceMorphs;
  }
  return {body, face};
}

// stb's write callback: the context is the vector that collects the PNG bytes.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A skin tone crossed by a darker grid every 16 pixels and a red stripe along the top rows, so
// that a flipped or shifted texture shows.
std::vector<std::uint8_t> TexturePng(std::int32_t width, std::int32_t height) {
  // Sizes are clamped to 1 to 4096, so zero or negative options still give a valid image.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  std::vector<std::uint8_t> pixels;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // The stripe is a sixteenth of the height, at least one row: 64 rows give 4, 8 rows give 1.
      const bool stripe = y < std::max(1, height / 16);
      const bool grid = x % 16 == 0 || y % 16 == 0;
      if (stripe) {
        pixels.insert(pixels.end(), {200, 40, 40, 255});
      } else if (grid) {
        pixels.insert(pixels.end(), {150, 110, 90, 255});
      } else {
        pixels.insert(pixels.end(), {240, 200, 170, 255});
      }
    }
  }
  std::vector<std::uint8_t> png;
  // RGBA, with a row stride of width * 4 bytes.
  stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

void AddMaterial(GlbBuilder& builder, const HumanoidOptions& options) {
  json& document = builder.json();
  const std::int32_t image =
      builder.AddImage(TexturePng(options.textureWidth, options.textureHeight), "image/png");
  // AddImage has already pushed the entry, so this index exists.
  document["images"][static_cast<std::size_t>(image)]["name"] = "SkinTexture";
  // One sampler and one texture, both at index 0, which baseColorTexture refers to.
  document["samplers"] = {{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}}};
  document["textures"] = {{{"sampler", 0}, {"source", image}}};
  json material = {{"name", kMaterialName},
                   {"pbrMetallicRoughness",
                    {{"baseColorTexture", {{"index", 0}}},
                     {"metallicFactor", 0.0},
                     {"roughnessFactor", 1.0}}}};
  // Only version 1 puts MToon on the material; version 0 carries its material properties in
  // Vrm0Extension.
  if (options.vrm == FixtureVrm::Version1) {
    material["extensions"]["VRMC_materials_mtoon"] = {
        {"specVersion", "1.0"},
        {"shadeColorFactor", {0.8, 0.7, 0.7}},
        {"outlineWidthMode", "worldCoordinates"},
        {"outlineWidthFactor", kOutlineWidthMetres},
        {"outlineColorFactor", {0.0, 0.0, 0.0}}};
  }
  document["materials"] = {material};
}

// One linear sampler and its channel: `values` holds `components` numbers per time.
void AddChannel(GlbBuilder& builder, json& animation, std::int32_t node, const char* path,
                const std::vector<float>& times, const std::vector<float>& values,
                int components) {
  // Times carry min and max, as glTF asks for sampler inputs.
  animation["samplers"].push_back(
      {{"input", builder.AddFloats(times, 1, BufferUse::Other, true)},
       {"output", builder.AddFloats(values, components, BufferUse::Other, false)},
       {"interpolation", "LINEAR"}});
  // The channel points at the sampler just pushed.
  animation["channels"].push_back({{"sampler", animation["samplers"].size() - 1},
                                   {"target", {{"node", node}, {"path", path}}}});
}

std::size_t JointOf(HumanBone bone) {
  const auto& joints = HumanoidJoints();
  // Position of the bone in HumanoidJoints; a bone that is not there gives joints.size().
  return static_cast<std::size_t>(std::ranges::find(joints, bone, &HumanoidJoint::bone) - joints.begin());
}

// Joint nodes start at 1, after the root.
std::int32_t NodeOf(HumanBone bone) { return static_cast<std::int32_t>(JointOf(bone)) + 1; }

// Rotation keys (glTF's x y z w) turning a joint from its rest pose by each of `degrees` about
// the humanoid's front axis, which its parent's frame sees turned by the parent's rest rotation.
std::vector<float> TurnKeys(const std::vector<JointRest>& rests, HumanBone bone,
                            const std::vector<double>& degrees, const FileSpace& space) {
  const std::size_t joint = JointOf(bone);
  // The front axis (0, 0, 1) is mapped into file space and then into the parent's rest frame,
  // where the key's rotation is expressed.
  const Vec3 axis = Rotate(Conjugate(ParentRest(rests, joint).rotation), space({0, 0, 1}));
  std::vector<float> values;
  for (const double angle : degrees) {
    // Half the angle in radians: 60 degrees gives π/6.
    const double half = angle * std::numbers::pi / 360.0;
    const Quaternion turn{std::cos(half), axis.x * std::sin(half), axis.y * std::sin(half),
                          axis.z * std::sin(half)};
    // The turn is applied after the rest rotation, so a 0 key gives back the rest pose.
    const Quaternion key = Multiply(turn, LocalRotation(rests, joint));
    values.insert(values.end(), {static_cast<float>(key.x), static_cast<float>(key.y),
                                 static_cast<float>(key.z), static_cast<float>(key.w)});
  }
  return values;
}

json WaveClip(GlbBuilder& builder, const std::vector<JointRest>& rests, const FileSpace& space) {
  // Five keys over two seconds, shared by all three channels.
  const std::vector<float> times{0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
  json clip = {{"name", kWaveClip}};
  AddChannel(builder, clip, NodeOf(HumanBone::LeftUpperArm), "rotation", times,
             TurnKeys(rests, HumanBone::LeftUpperArm, {0, 60, 60, 60, 0}, space), 4);
  AddChannel(builder, clip, NodeOf(HumanBone::LeftLowerArm), "rotation", times,
             TurnKeys(rests, HumanBone::LeftLowerArm, {0, 30, -20, 30, 0}, space), 4);
  // HumanoidJoints()[0] is taken as the hips; each key is its rest position lifted by 0.02 along
  // the humanoid's y, then mapped into file space.
  const Vec3 hips = HumanoidJoints()[0].position;
  std::vector<Vec3> bob;
  for (const double lift : {0.0, 0.02, 0.0, 0.02, 0.0}) bob.push_back(hips + Vec3{0, lift, 0});
  AddChannel(builder, clip, NodeOf(HumanBone::Hips), "translation", times, Floats(bob, space), 3);
  return clip;
}

json SmileClip(GlbBuilder& builder) {
  json clip = {{"name", kSmileClip}};
  // A weights channel holds one value per morph per key: 9 values over 3 keys give three weights
  // each, zero at both ends and {1, 0.5, 1} at 0.5 s.
  AddChannel(builder, clip, kFaceNode, "weights", {0.0f, 0.5f, 1.0f},
             {0, 0, 0, 1, 0.5f, 1, 0, 0, 0}, 1);
  return clip;
}

std::span<const FixtureExpression> BoundExpressions(const HumanoidOptions& options) {
  // Without morphs no expression is bound.
  if (!options.morphs) return {};
  return kFixtureExpressions;
}

json Vrm0Extension(const HumanoidOptions& options) {
  json bones = json::array();
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    bones.push_back({{"bone", NamesOf(joint.bone)->vrm}, {"node", NodeOf(joint.bone)},
                     {"useDefaultValues", true}});
  }
  // A neutral group binds nothing, as in most files.
  json groups = json::array({{{"name", "Neutral"}, {"presetName", "neutral"},
                              {"binds", json::array()}, {"isBinary", false}}});
  for (const FixtureExpression& expression : BoundExpressions(options)) {
    const ExpressionNames& names = NamesOf(expression.expression);
    groups.push_back({{"name", names.vrm0Name},
                      {"presetName", names.vrm0Preset},
                      {"binds", {{{"mesh", kFaceMesh}, {"index", expression.morph},
                                  {"weight", std::round(expression.weight * 100.0)}}}},
                      {"materialValues", json::array()},
                      {"isBinary", false}});
  }
  json mtoon = {{"name", kMaterialName},
                {"shader", "VRM/MToon"},
                {"renderQueue", 2000},
                {"floatProperties", {{"_OutlineWidth", kOutlineWidthMetres * 100.0}, {"_OutlineWidthMode", 1}}},
                {"vectorProperties", {{"_Color", {1, 1, 1, 1}}}},
                {"textureProperties", {{"_MainTex", 0}}},
                {"keywordMap", json::object()},
                {"tagMap", {{"RenderType", "Opaque"}}}};
  return {{"exporterVersion", "Nimbet test fixture"},
          {"specVersion", "0.0"},
          {"meta", {{"title", options.title}, {"version", "1.0"}, {"author", "Nimbet tests"}}},
          {"humanoid", {{"humanBones", bones}}},
          {"blendShapeMaster", {{"blendShapeGroups", groups}}},
          {"materialProperties", {mtoon}}};
}

json Vrm1Extension(const HumanoidOptions& options) {
  json bones = json::object();
  for (const HumanoidJoint& joint : HumanoidJoints()) {
    // VRM 1 keys the humanoid map by bone name in an object, where VRM 0 uses an array of entries.
    bones[NamesOf(joint.bone)->vrm] = {{"node", NodeOf(joint.bone)}};
  }
  json presets = json::object();
  for (const FixtureExpression& expression : BoundExpressions(options)) {
    presets[NamesOf(expression.expression).vrm1Preset] = {
        {"morphTargetBinds",
         {{{"node", kFaceNode}, {"index", expression.morph}, {"weight", expression.weight}}}},
        {"isBinary", false}};
  }
  return {{"specVersion", "1.0"},
          {"meta", {{"name", options.title}, {"version", "1"}, {"authors", {"Nimbet tests"}},
                    {"licenseUrl", "https://vrm.dev/licenses/1.0/"}}},
          {"humanoid", {{"humanBones", bones}}},
          {"expressions", {{"preset", presets}}}};
}

void AddVrm(json& document, const HumanoidOptions& options) {
  // Any other value writes no extension, leaving a plain glTF.
  if (options.vrm == FixtureVrm::Version0) {
    document["extensionsUsed"] = {"VRM"};
    document["extensions"]["VRM"] = Vrm0Extension(options);
  } else if (options.vrm == FixtureVrm::Version1) {
    document["extensionsUsed"] = {"VRMC_vrm", "VRMC_materials_mtoon"};
    document["extensions"]["VRMC_vrm"] = Vrm1Extension(options);
  }
}

}  // namespace

// Empty for a bone with no row, and after the switch for a value outside the three rigs.
std::string HumanoidBoneName(HumanBone bone, FixtureRig rig) {
  const BoneNames* names = NamesOf(bone);
  if (names == nullptr) return "";
  switch (rig) {
    case FixtureRig::Vroid: return names->vroid;
    case FixtureRig::Mixamo: return names->mixamo;
    case FixtureRig::Blender: return names->blender;
  }
  return "";
}

// Tries every subdivision count from 1 to 64 and keeps the one whose HumanoidTriangles is closest
// to the request; the strict < keeps the smaller count on a tie.
std::int32_t SubdivisionsForTriangles(std::int64_t triangles) {
  std::int32_t best = 1;
  for (std::int32_t s = 2; s <= 64; ++s) {
    if (std::llabs(HumanoidTriangles(s) - triangles) < std::llabs(HumanoidTriangles(best) - triangles)) {
      best = s;
    }
  }
  return best;
}

GltfParts MakeHumanoidParts(const HumanoidOptions& options) {
  // VRM 0.x files face -z; the z-up flag follows zUpCentimetres.
  const FileSpace space{options.vrm == FixtureVrm::Version0, options.zUpCentimetres};
  GlbBuilder builder;
  json& document = builder.json();
  document["asset"] = {{"version", "2.0"}, {"generator", "Nimbet test fixture"}};
  document["scene"] = 0;
  document["scenes"] = {{{"nodes", {kRootNode}}}};
  const std::vector<JointRest> rests = JointRests(options, space);
  document["nodes"] = Nodes(options, rests);
  // The skin's matrices enter the binary buffer before the meshes and the texture; GlbBuilder
  // aligns each view, so this order only sets the layout.
  document["skins"] = {Skin(builder, rests)};
  document["meshes"] = Meshes(builder, options, space);
  AddMaterial(builder, options);
  if (options.clips) {
    document["animations"].push_back(WaveClip(builder, rests, space));
    // The smile clip is added only when the face has morphs.
    if (options.morphs) document["animations"].push_back(SmileClip(builder));
  }
  AddVrm(document, options);
  // Finish pads the buffer and records its length.
  return std::move(builder).Finish();
}

std::vector<std::uint8_t> MakeHumanoidGlb(const HumanoidOptions& options) {
  return PackGlb(MakeHumanoidParts(options));
}
