/*
 * Checks a character built from a test source model: the model is made into a rig, clip actions
 * and optional generated motions are added, and AssembleCharacter turns the result into a package.
 * Import runs these steps in a fixed order. The MotionTimeline is made over the rig, clip actions
 * are numbered from 1, and generated motions are numbered after the clips. The rig's joints, node
 * map and morph tracks are copied before AssembleCharacter takes the rig by move. The
 * parameterised suite runs each check over five model cases. It checks that the package writes a
 * scene that reads back the same, that the scene check finds nothing in it, and that the character
 * rests in its bind pose at frame zero. Two plain tests look at the idle and random actions with
 * and without generated motions.
 */
#include "tools/nimbet_import/character_assembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/joint_pose.h"
#include "anim/mesh_deformation.h"
#include "scene/scene_writer.h"
#include "tests/unit/case_name.h"
#include "tests/unit/import/rig_test_models.h"
#include "tests/unit/scene/model_comparison.h"
#include "tests/unit/scene/scene_fixture.h"
#include "tools/make_character/message_file.h"
#include "tools/nimbet_import/clip_actions.h"
#include "tools/nimbet_import/generated_motions.h"
#include "tools/nimbet_import/rig_motion.h"
#include "tools/nimbet_import/rotation.h"
#include "tools/nimbet_scene/scene_check.h"
#include "xml/code_pages_iconv.h"

namespace {

constexpr std::int32_t kHeadNode = 5;  // HumanoidJoints()[4], after the root "Armature"

// A clip that holds the head turned from its first frame to its last while the face smiles:
// nothing of it rests at the action's ends.
SourceClip HeadTurnedAndSmiling() {
  SourceClip clip;
  clip.name = "look";
  clip.seconds = 0.5;
  NodeChannel& head = clip.nodes.emplace_back();
  head.node = kHeadNode;
  // The head turns about y from 30 degrees at 0 s to 60 degrees at 0.5 s. The random-clip test
  // expects exactly these values at each clip action's first and last frame.
  head.rotations = {{0.0, AxisAngle({0, 1, 0}, 30)}, {0.5, AxisAngle({0, 1, 0}, 60)}};
  // A single key at time 0 sets the third face target fully on and the other two off. The
  // random-clip test reads this on blendWeights[2].
  clip.morphs.push_back({kHumanoidFaceMesh, {{0.0, {0.0, 0.0, 1.0}}}});
  return clip;
}

// One row of the parameterised suite. CaseName builds the test's name from name, make builds a
// fresh source model, and motions says whether generated motions are added after the clips.
struct ModelCase {
  const char* name;
  SourceModel (*make)();
  bool motions;
};

SourceModel HumanoidWithClip() {
  SourceModel source = HumanoidSource();
  source.clips.push_back(HeadTurnedAndSmiling());
  return source;
}

SourceModel StandingOnZWithClips() {
  HumanoidSourceOptions options;
  // The root turns the model 90 degrees about x and the file declares z as up, so the import must
  // stand a z-up file upright.
  options.root = Compose({{}, AxisAngle({1, 0, 0}, 90), {1, 1, 1}});
  options.upAxis = UpAxis::Z;
  SourceModel source = HumanoidSource(options);
  source.clips = {HeadTurnedAndSmiling(), HeadTurnedAndSmiling()};
  // The second clip has no name. The random-clip test expects its action to come out named
  // "clip2".
  source.clips[1].name = "";
  return source;
}

SourceModel StripWithoutClips() { return StripSource(); }

// A character imported as the command imports it, with what the rig was before it moved in.
struct Imported {
  // The package lives on the heap so that its address stays put when an Imported is returned or
  // moved. The scene keeps a pointer to the package's actions, which the random-clip test checks
  // with &character.actions.
  std::unique_ptr<CharacterPackage> character = std::make_unique<CharacterPackage>();
  // This field and the two after it are copies of the rig taken before AssembleCharacter moves the
  // rig away. They are the tests' only view of the rest pose.
  std::vector<RigJoint> joints;
  std::vector<std::int32_t> jointOfNode;
  std::vector<std::vector<std::string>> morphTracks;
  // The number of clip actions AddClipActions added. Generated motions are numbered after them.
  std::int32_t clipActions = 0;
};

Imported Import(const SourceModel& source, bool motions) {
  Imported imported;
  BuiltRig built = BuildForTest(source);
  MotionTimeline timeline(built.rig);
  CharacterPackage& character = *imported.character;
  // Clip actions start at id 1, which leaves action 0 for the idle that the random-clip test
  // expects at id 0.
  imported.clipActions =
      AddClipActions(source, built.rig, timeline, character.actions, 1, built.report);
  if (motions) {
    IconvCodePages codePages;
    ImportOptions options;
    options.name = "Fixture";
    // Generated motions start right after the last clip action. With one clip they start at id 2.
    AddGeneratedMotions(built.rig, options, 1 + imported.clipActions, timeline, codePages,
                        character);
  }
  // These copies must come before the std::move below; after it, built.rig can no longer be read.
  imported.joints = built.rig.joints;
  imported.jointOfNode = built.rig.jointOfNode;
  imported.morphTracks = built.rig.morphTracks;
  AssembleCharacter(std::move(built.rig), timeline, character);
  return imported;
}

// Writes plain scene text for the package. A failed write is reported as a test failure, but the
// text is still returned, so the caller goes on to fail on it.
std::string SceneText(const CharacterPackage& character) {
  const SceneWriteResult written =
      WriteScene(character.model, character.scene, SceneStorage::Plain);
  EXPECT_TRUE(written.ok()) << written.error;
  return written.text;
}

class AssembledCharacter : public testing::TestWithParam<ModelCase> {
 protected:
  // Every test gets a fresh import of its case, so no test sees another's changes.
  void SetUp() override { imported_ = Import(GetParam().make(), GetParam().motions); }
  const CharacterPackage& Character() const { return *imported_.character; }

  Imported imported_;
};

TEST_P(AssembledCharacter, IsWrittenAndReadBackAsItIs) {
  SceneFixture scene;
  ASSERT_TRUE(scene.Load(SceneText(Character())));
  ExpectSameModel(Character().model, scene.model, RebuiltFields::Skip);
  // Only the fields the scene file carries are compared, for every one of kActionCount action
  // slots in both the package and the scene read back.
  for (std::size_t id = 0; id < kActionCount; ++id) {
    const ActionRecord& expected = Character().actions[id];
    const ActionRecord& read = scene.actions[id];
    EXPECT_EQ(read.id, expected.id) << id;
    EXPECT_EQ(read.name, expected.name) << id;
    EXPECT_EQ(read.firstFrame, expected.firstFrame) << id;
    EXPECT_EQ(read.lastFrame, expected.lastFrame) << id;
    EXPECT_EQ(read.camera, expected.camera) << id;
  }
  EXPECT_EQ(scene.options.firstFrame, 0);
  EXPECT_EQ(scene.options.lastFrame, Character().scene.lastFrame);
  EXPECT_EQ(scene.model.cameras[static_cast<std::size_t>(scene.model.currentCamera)]->name,
            "persp");
  EXPECT_EQ(scene.screen.windowWidth, 240);
  EXPECT_EQ(scene.screen.windowHeight, 320);
  // This dereferences randomAction, so every case, with or without motions, must leave the scene
  // with a random action.
  EXPECT_EQ(scene.behaviour.randomMax, Character().scene.randomAction->count);
}

TEST_P(AssembledCharacter, LeavesTheSceneCheckNothingToSay) {
  const std::string scene = SceneText(Character());
  const MessageFileText messages = WriteMessageFile(Character().actions, Character().startupMessage,
                                                    Character().startupMessageSeconds);
  // An error here would make the message text meaningless to the check, so the test stops.
  ASSERT_EQ(messages.error, "");
  std::set<std::string> files;
  // The lambda below tells the check which file names exist. Only the package's textures count as
  // present.
  for (const TextureFile& texture : Character().textures) files.insert(texture.fileName);
  const SceneCheckResult result =
      CheckScene({"data.glj", scene, SceneFileForm{}, "data.glj.txt", messages.text,
                  [&](const std::string& name) { return files.count(name) != 0; }});
  // Each finding fails the test on its own, printed in the check's own format.
  for (const Finding& finding : result.findings) ADD_FAILURE() << FormatFinding(finding);
  EXPECT_EQ(result.unlisted, 0);
}

// The program binds the skin at the scene's first frame: there every joint must stand as the rig
// placed it and every mesh as it was made.
TEST_P(AssembledCharacter, PosesTheRestAtFrameZero) {
  SceneFixture scene;
  ASSERT_TRUE(scene.Load(SceneText(Character())));
  std::vector<std::unique_ptr<JOINT>>& joints = scene.model.joints;
  ASSERT_EQ(joints.size(), imported_.joints.size());
  bool changed = false;
  EvaluateJoints(joints, 0, 0, true, changed);
  for (std::size_t i = 0; i < joints.size(); ++i) {
    SCOPED_TRACE(imported_.joints[i].name);
    const Vec3& rest = imported_.joints[i].worldPosition;
    // Column 3 of the world matrix holds the joint's translation, which must match where the rig
    // placed the joint before assembly.
    EXPECT_NEAR(joints[i]->worldMatrix(0, 3), rest.x, 1e-4);
    EXPECT_NEAR(joints[i]->worldMatrix(1, 3), rest.y, 1e-4);
    EXPECT_NEAR(joints[i]->worldMatrix(2, 3), rest.z, 1e-4);
  }
  // Skinning with the frame-zero joints must leave every vertex at rest. ASSERT stops at the first
  // vertex that moved, so one bad mesh does not flood the log.
  DeformMeshes(scene.model.meshes, joints, 0);
  for (const auto& mesh : scene.model.meshes) {
    for (const VERTEX& position : mesh->positions) {
      ASSERT_NEAR(position.current.x, position.rest.x, 1e-4) << mesh->name;
      ASSERT_NEAR(position.current.y, position.rest.y, 1e-4) << mesh->name;
      ASSERT_NEAR(position.current.z, position.rest.z, 1e-4) << mesh->name;
    }
  }
}

// Every joint has all six translate and rotate curves. Any curve with more than one key must start
// at time 0 with the joint's rest value, so the bind pose holds at frame zero.
TEST_P(AssembledCharacter, KeysEveryMovedTrackAtRestAtFrameZero) {
  const CharacterModel& model = Character().model;
  for (std::size_t i = 0; i < model.joints.size(); ++i) {
    const JOINT& joint = *model.joints[i];
    const RigJoint& rest = imported_.joints[i];
    const std::pair<const ANIM*, double> channels[] = {
        {joint.translateX.get(), rest.restTranslation.x},
        {joint.translateY.get(), rest.restTranslation.y},
        {joint.translateZ.get(), rest.restTranslation.z},
        {joint.rotateX.get(), rest.restEuler.x},
        {joint.rotateY.get(), rest.restEuler.y},
        {joint.rotateZ.get(), rest.restEuler.z}};
    // A null curve would be dereferenced below, so its absence stops the test.
    for (const auto& [curve, value] : channels) {
      ASSERT_NE(curve, nullptr) << joint.name;
      if (curve->keyTimes.size() == 1) continue;  // a value that never changes
      EXPECT_EQ(curve->keyTimes.front(), 0.0) << joint.name;
      EXPECT_EQ(curve->keyValues.front(), value) << joint.name;
    }
  }
  for (const auto& mesh : model.meshes) {
    for (const auto& weight : mesh->blendWeights) {
      // Animated blend weights must also start at time 0, with the weight at 0 so that no target
      // shows at rest.
      if (weight->keyTimes.size() == 1) continue;
      EXPECT_EQ(weight->keyTimes.front(), 0.0) << mesh->name;
      EXPECT_EQ(weight->keyValues.front(), 0.0) << mesh->name;
    }
  }
}

// The strip source has no clips and no head, so its cases test assembly with generated motions
// only or with nothing to play.
INSTANTIATE_TEST_SUITE_P(
    Models, AssembledCharacter,
    testing::Values(ModelCase{"HumanoidWithMotions", HumanoidWithClip, true},
                    ModelCase{"HumanoidWithoutMotions", HumanoidWithClip, false},
                    ModelCase{"StandingOnZWithoutMotions", StandingOnZWithClips, false},
                    ModelCase{"StripWithMotions", StripWithoutClips, true},
                    ModelCase{"StripWithoutMotions", StripWithoutClips, false}),
    CaseName<ModelCase>);

// Returns the named joint's curve for one channel. channel indexes nine curves in the order
// translate, rotate, scale, each x, y, z; RotateY picks the fifth. A missing joint fails the test
// and yields a one-key curve at 0, so the caller still gets a reference.
const ANIM& Curve(const CharacterModel& model, const std::string& joint, JointChannel channel) {
  const JOINT* record = model.FindJoint(joint);
  EXPECT_NE(record, nullptr) << joint;
  // static so that the returned reference outlives the call.
  static const std::unique_ptr<ANIM> kNone = OneKeyCurve(0.0);
  if (record == nullptr) return *kNone;
  const std::unique_ptr<ANIM>* curves[] = {
      &record->translateX, &record->translateY, &record->translateZ,
      &record->rotateX,    &record->rotateY,    &record->rotateZ,
      &record->scaleX,     &record->scaleY,     &record->scaleZ};
  return **curves[static_cast<std::size_t>(channel)];
}

double At(const ANIM& curve, std::int32_t frame) { return EvaluateCurve(curve, frame); }

TEST(AssembleCharacter, WithoutMotionsIdlesAtRestAndPlaysTheClipsAtRandom) {
  const Imported imported = Import(StandingOnZWithClips(), false);
  const CharacterPackage& character = *imported.character;
  const ActionRecord& idle = character.actions[0];
  EXPECT_EQ(idle.id, 0);
  EXPECT_EQ(idle.camera, "persp");
  EXPECT_GT(idle.lastFrame, idle.firstFrame);
  ASSERT_EQ(imported.clipActions, 2);
  EXPECT_EQ(character.actions[1].name, "look");
  // The second clip's empty name comes out as "clip2".
  EXPECT_EQ(character.actions[2].name, "clip2");
  EXPECT_EQ(character.scene.randomAction->count, 2);
  // The scene runs as long as the longer of the idle and the last clip action.
  EXPECT_EQ(character.scene.lastFrame, std::max(idle.lastFrame, character.actions[2].lastFrame));
  EXPECT_EQ(character.scene.actions, &character.actions);

  // The idle holds the head at rest; each clip keeps its own turn up to its ends.
  const RigJoint& head = imported.joints[static_cast<std::size_t>(
      imported.jointOfNode[static_cast<std::size_t>(kHeadNode)])];
  // The head's joint is found through the node map: node kHeadNode maps to an index into the
  // joints copied before assembly.
  const ANIM& turn = Curve(character.model, head.name, JointChannel::RotateY);
  for (std::int32_t frame = idle.firstFrame; frame <= idle.lastFrame; ++frame) {
    // Exact equality: the idle holds the rest value itself, not one interpolated near it.
    EXPECT_EQ(At(turn, frame), head.restEuler.y) << frame;
  }
  for (const std::size_t id : {1, 2}) {
    const ActionRecord& clip = character.actions[id];
    // Both clips hit their own 30 and 60 degree keys at their ends. Neither is pulled toward rest
    // at its first or last frame.
    EXPECT_NEAR(At(turn, clip.firstFrame), 30.0, 1e-4);
    EXPECT_NEAR(At(turn, clip.lastFrame), 60.0, 1e-4);
  }
  // Its smile too, on the morph target's weight.
  const MESH* face = nullptr;
  // morphTracks has one list per mesh, in mesh order. The face is the mesh whose list holds
  // kFaceMorphs.size() tracks. If several matched, the last would be kept.
  for (std::size_t i = 0; i < imported.morphTracks.size(); ++i) {
    if (imported.morphTracks[i].size() == kFaceMorphs.size())
      face = character.model.meshes[i].get();
  }
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->blendWeights.size(), kFaceMorphs.size());
  // The smile's target is on at the clip's first frame and off again by the idle's last frame.
  EXPECT_EQ(At(*face->blendWeights[2], character.actions[1].firstFrame), 1.0);
  EXPECT_EQ(At(*face->blendWeights[2], idle.lastFrame), 0.0);
}

TEST(AssembleCharacter, WithMotionsKeepsTheirRandomActionsAndIdle) {
  const Imported imported = Import(HumanoidWithClip(), true);
  const CharacterPackage& character = *imported.character;
  EXPECT_EQ(character.actions[1].name, "look");
  // With motions, the idle at action 0 is the generated one, which has a name.
  EXPECT_NE(character.actions[0].name, "");
  ASSERT_TRUE(character.scene.randomAction);
  EXPECT_GT(character.scene.randomAction->count, 1);
  // The top two action slots are filled and carry their own ids.
  for (const std::size_t id : {98, 99})
    EXPECT_EQ(character.actions[id].id, static_cast<std::int32_t>(id));
}

}  // namespace
