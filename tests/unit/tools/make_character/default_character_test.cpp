/*
 * Builds the default character once and checks it both in memory and as written to a folder. The
 * scene passes the scene checker and reads back as the same model, settings, actions and messages.
 * Actions, skin weights, blend targets, pick regions and the script meet what the program relies
 * on. Texture and sound files decode to the images and clips they came from, and a second build
 * writes identical bytes. The fixture keeps the package in a static pointer for the whole suite,
 * Folder() writes it lazily into a folder owned by one test, and Load() reads that folder through
 * LoadScene into a SceneFixture.
 */
#include "tools/make_character/default_character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "maths/curve.h"
#include "render/tga_reader.h"
#include "scene/scene_reader.h"
#include "sound/sound_names.h"
#include "sound/sound_scrambling.h"
#include "sound/sound_source.h"
#include "sound/wave_format.h"
#include "tests/unit/scene/model_comparison.h"
#include "tests/unit/scene/scene_fixture.h"
#include "tests/unit/tools/temporary_folder.h"
#include "tools/make_character/character_folder.h"
#include "tools/nimbet_scene/scene_check.h"
#include "xml/code_pages_iconv.h"
#include "xml/shift_jis.h"

namespace {

// The character is built once; each test that reads files writes it into a folder of its own,
// as tests may run at the same time in separate processes.
class DefaultCharacterTest : public testing::Test {
 protected:
  // release() hands ownership to the static pointer, which TearDownTestSuite deletes, so
  // Character() is only valid between the two.
  static void SetUpTestSuite() { character_ = BuildDefaultCharacter().release(); }
  static void TearDownTestSuite() {
    delete character_;
    character_ = nullptr;
  }

  static const CharacterPackage& Character() { return *character_; }

  // Writes on the first call only; later calls in the same test reuse the path.
  // WriteCharacterFolder returns an empty string on success, and a failed write is only an EXPECT,
  // so the path is still returned and the later reads fail instead.
  const std::filesystem::path& Folder() {
    if (folder_.empty()) {
      folder_ = TemporaryFolder();
      EXPECT_EQ(WriteCharacterFolder(*character_, folder_), "");
    }
    return folder_;
  }

  // The folder read the way the program reads it: the scene, then its message file.
  void Load(SceneFixture& scene) {
    SceneTarget target = scene.Target();
    // ASSERT_TRUE inside a void helper ends only Load, not the calling test.
    ASSERT_TRUE(LoadScene((Folder() / kSceneFileName).string(), target));
  }

 private:
  static CharacterPackage* character_;
  std::filesystem::path folder_;
};

CharacterPackage* DefaultCharacterTest::character_ = nullptr;

TEST_F(DefaultCharacterTest, TheSceneCheckFindsNothing) {
  SceneCheckResult result;
  std::string reason;
  // reason is filled only when the file cannot be checked; each finding is then reported as its
  // own failure so that all of them are listed.
  ASSERT_TRUE(CheckSceneFile((Folder() / kSceneFileName).string(), result, reason)) << reason;
  for (const Finding& finding : result.findings) ADD_FAILURE() << FormatFinding(finding);
  EXPECT_EQ(result.unlisted, 0);
}

TEST_F(DefaultCharacterTest, ReadsBackAsTheModelItDescribes) {
  SceneFixture scene;
  Load(scene);
  // The rebuilt model must match the in-memory one, and the current camera, used as an index into
  // cameras, must be "persp".
  ExpectSameModel(Character().model, scene.model, RebuiltFields::Skip);
  EXPECT_EQ(scene.model.cameras[static_cast<std::size_t>(scene.model.currentCamera)]->name,
            "persp");
}

TEST_F(DefaultCharacterTest, ReadsBackWithItsSettingsActionsAndMessages) {
  SceneFixture scene;
  Load(scene);
  const SceneDescription& described = Character().scene;
  EXPECT_EQ(scene.options.firstFrame, described.firstFrame);
  EXPECT_EQ(scene.options.lastFrame, described.lastFrame);
  // The optional fields are dereferenced, so the built description must set windowSize,
  // startupMode, randomAction and randomMessage.
  EXPECT_EQ(scene.screen.windowWidth, described.windowSize->width);
  EXPECT_EQ(scene.screen.windowHeight, described.windowSize->height);
  EXPECT_EQ(scene.options.playing, described.startupMode->playing);
  EXPECT_EQ(scene.settings.top_most, described.startupMode->topMost);
  EXPECT_EQ(scene.behaviour.randomMax, described.randomAction->count);
  EXPECT_EQ(scene.behaviour.randomTime, described.randomAction->interval);
  EXPECT_EQ(scene.behaviour.randomJitter, described.randomAction->jitter);
  EXPECT_EQ(scene.behaviour.talkIntervalLow, described.randomMessage->low);
  EXPECT_EQ(scene.behaviour.talkIntervalHigh, described.randomMessage->high);
  EXPECT_EQ(scene.feedUrl, "");
  EXPECT_EQ(scene.soundList, described.soundList);
  // Every slot of the table is compared, including unused ones, so stray data in an empty slot
  // also fails.
  for (std::size_t id = 0; id < kActionCount; ++id) {
    EXPECT_EQ(scene.actions[id], Character().actions[id]) << "action " << id;
  }
  EXPECT_EQ(scene.pendingMessage, Character().startupMessage);
  EXPECT_EQ(scene.pendingMessageSeconds, Character().startupMessageSeconds);
  EXPECT_TRUE(scene.messageErrors.empty());
}

TEST_F(DefaultCharacterTest, HasTheActionsTheProgramAsksFor) {
  const ActionTable& actions = Character().actions;
  std::set<std::string> soundFiles;
  for (const SoundFile& sound : Character().sounds) soundFiles.insert(sound.fileName);
  // Idle, new mail and start-up, and random actions that each have a sound (the program plays
  // idle instead of a random action without one).
  for (const std::size_t id : {0, 98, 99}) EXPECT_NE(actions[id].id, -1) << "action " << id;
  const std::int32_t randomCount = Character().scene.randomAction->count;
  // Random actions take ids 1 to count, and each must name a sound that was written.
  ASSERT_GE(randomCount, 5);
  for (std::int32_t id = 1; id <= randomCount; ++id) {
    EXPECT_TRUE(soundFiles.contains(actions[static_cast<std::size_t>(id)].sound)) << id;
  }
  // Ranges inside the scene's, one after another without overlapping, each naming a camera.
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  for (const ActionRecord& action : actions) {
    if (action.id == -1) continue;
    SCOPED_TRACE("action " + std::to_string(action.id));
    EXPECT_GE(action.firstFrame, Character().scene.firstFrame);
    EXPECT_LE(action.lastFrame, Character().scene.lastFrame);
    EXPECT_LT(action.firstFrame, action.lastFrame);
    EXPECT_TRUE(std::any_of(Character().model.cameras.begin(), Character().model.cameras.end(),
                            [&](const auto& camera) { return camera->name == action.camera; }));
    // An action may have no sound, but a named one must be among the written files.
    EXPECT_TRUE(action.sound.empty() || soundFiles.contains(action.sound));
    ranges.emplace_back(action.firstFrame, action.lastFrame);
  }
  // After sorting by first frame, each range must end before the next begins, e.g. {1,10},{11,30}
  // pass but {1,10},{10,20} fail.
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_LT(ranges[i - 1].second, ranges[i].first);
}

TEST_F(DefaultCharacterTest, SkinWeightsAreSmoothAndWhole) {
  SceneFixture scene;
  Load(scene);
  for (const auto& mesh : scene.model.meshes) {
    // Bounding-box meshes carry no weights and are skipped.
    if (mesh->isBoundingBox) continue;
    SCOPED_TRACE(mesh->name);
    for (const VERTEX& position : mesh->positions) {
      ASSERT_GE(position.influences.size(), 1u);
      ASSERT_LE(position.influences.size(), 4u);
      double sum = 0.0;
      for (const Influence& influence : position.influences) {
        EXPECT_GE(influence.joint, 0);
        // A joint must index the model's joints, 0 to JointCount() - 1, and each kept share must
        // be positive.
        EXPECT_LT(influence.joint, scene.model.JointCount());
        EXPECT_GT(influence.weight, 0.0);
        sum += influence.weight;
      }
      EXPECT_NEAR(sum, 1.0, 1e-9);
    }
  }
}

TEST_F(DefaultCharacterTest, BlendTargetsMatchTheirBaseAndAreNeverDrawn) {
  const CharacterModel& model = Character().model;
  std::size_t targets = 0;
  for (const auto& mesh : model.meshes) {
    // blendTargets and blendWeights run in parallel, and each target is an index into
    // model.meshes.
    ASSERT_EQ(mesh->blendTargets.size(), mesh->blendWeights.size()) << mesh->name;
    for (const std::int32_t index : mesh->blendTargets) {
      const MESH& target = *model.meshes[static_cast<std::size_t>(index)];
      SCOPED_TRACE(mesh->name + " -> " + target.name);
      EXPECT_EQ(target.positions.size(), mesh->positions.size());
      ASSERT_NE(target.visibility, nullptr);
      // The visibility curve is sampled every seventh frame from 0 to the last frame and must read
      // 0 at each sample.
      for (std::int32_t frame = 0; frame <= Character().scene.lastFrame; frame += 7) {
        EXPECT_EQ(EvaluateCurve(*target.visibility, frame), 0.0);
      }
      ++targets;
    }
  }
  EXPECT_GE(targets, 2u);  // a blink and an open mouth at least
}

TEST_F(DefaultCharacterTest, PickRegionsStartActionsAndNameJoints) {
  const CharacterModel& model = Character().model;
  std::size_t regions = 0;
  for (const auto& mesh : model.meshes) {
    // A non-empty pickingName marks a click region, which must be hidden and must name both a
    // joint and an action.
    if (mesh->pickingName.empty()) continue;
    SCOPED_TRACE(mesh->name);
    ++regions;
    EXPECT_FALSE(mesh->visible);
    EXPECT_NE(model.FindJoint(mesh->pickingName), nullptr);
    EXPECT_TRUE(std::any_of(Character().actions.begin(), Character().actions.end(),
                            [&](const ActionRecord& a) { return a.name == mesh->pickingName; }));
  }
  EXPECT_GE(regions, 3u);  // head, body and hand at least
}

TEST_F(DefaultCharacterTest, EveryTextureTheMeshesNameIsAFileOrEmbedded) {
  std::set<std::string> sources;
  // A texture name may refer to a written file or to a texture embedded in the model.
  for (const TextureFile& file : Character().textures) sources.insert(file.fileName);
  for (const auto& texture : Character().model.textures) sources.insert(texture->name);
  for (const auto& mesh : Character().model.meshes) {
    if (!mesh->textureName.empty()) {
      EXPECT_TRUE(sources.contains(mesh->textureName)) << mesh->name;
    }
  }
}

// The image type byte of each layout, as the TGA format numbers them.
std::uint8_t ImageType(TgaLayout layout) {
  // Maps each layout to the type byte at offset 2 of the header; any value outside the switch
  // gives 0, which matches no file.
  switch (layout) {
    case TgaLayout::TrueColour24: return 2;
    case TgaLayout::TrueColour32Rle: return 10;
    case TgaLayout::ColourMapped8Rle: return 9;
  }
  return 0;
}

TEST_F(DefaultCharacterTest, TextureFilesDecodeToThePaintedImages) {
  std::set<TgaLayout> layouts;
  for (const TextureFile& file : Character().textures) {
    SCOPED_TRACE(file.fileName);
    layouts.insert(file.layout);
    const std::string bytes = ReadFile(Folder() / file.fileName);
    // A TGA header is 18 bytes, so a file of that size or smaller holds no pixels.
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[2]), ImageType(file.layout));
    const std::optional<TgaImage> decoded = ReadTgaFile((Folder() / file.fileName).string());
    ASSERT_TRUE(decoded.has_value());
    const Image& painted = file.image;
    ASSERT_EQ(decoded->width, painted.width);
    ASSERT_EQ(decoded->height, painted.height);
    // Rows come bottom first, colour premultiplied: opaque and clear pixels compare directly.
    for (int y = 0; y < painted.height; y += 3) {
      for (int x = 0; x < painted.width; x += 5) {
        const Pixel& p = painted.At(x, y);
        const std::uint32_t value = decoded->pixels[static_cast<std::size_t>(
            (painted.height - 1 - y) * painted.width + x)];
        if (p.a == 255) {
          EXPECT_EQ(value, p.r | p.g << 8 | p.b << 16 | 0xFF000000u) << x << "," << y;
        } else if (p.a == 0) {
          EXPECT_EQ(value, 0u) << x << "," << y;
        }
      }
    }
  }
  // At least two layouts must be used.
  EXPECT_GE(layouts.size(), 2u);
}

// Reads count bytes from at with the last one highest, e.g. 0x2C 0x01 gives 0x012C = 300.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The MP3 file beside the ".wav" name the action gives, with an ID3v2 tag in front and Layer
// III frames at the clip's rate.
void ExpectMp3(const std::filesystem::path& folder, const SoundFile& sound) {
  // Only the MP3 fallback name exists on disk; the ".wav" name itself must not.
  EXPECT_FALSE(std::filesystem::exists(folder / sound.fileName));
  const std::optional<std::string> mp3 = Mp3FallbackName(sound.fileName);
  ASSERT_TRUE(mp3);
  const std::string bytes = ReadFile(folder / *mp3);
  EXPECT_EQ(bytes.substr(0, 3), "ID3");
  // ReadSoundSource gives a null source and an error text when it cannot read the bytes.
  const SoundSourceResult result = ReadSoundSource(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(result.source) << result.error;
  EXPECT_TRUE(result.source->mpeg);
  const WaveFormat format = ReadWaveFormat(result.source->format);
  EXPECT_EQ(format.samplesPerSecond, static_cast<std::uint32_t>(sound.clip.sampleRate));
  EXPECT_EQ(format.channels, 1);
}

TEST_F(DefaultCharacterTest, SoundFilesHoldTheirClipsAsTheProgramReadsThem) {
  std::set<SoundStorage> storages;
  for (const SoundFile& sound : Character().sounds) {
    SCOPED_TRACE(sound.fileName);
    storages.insert(sound.storage);
    // Short action sounds: something to hear, and over within a few seconds.
    const double seconds =
        static_cast<double>(sound.clip.samples.size()) / sound.clip.sampleRate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 6.0);
    // MP3-stored sounds are checked by ExpectMp3 and skip the WAV header checks below.
    if (sound.storage == SoundStorage::Mp3BesideWave) {
      ExpectMp3(Folder(), sound);
      continue;
    }
    // A scrambled name must match Scrambled storage exactly: plain files must not have one.
    EXPECT_EQ(IsScrambledSoundName(sound.fileName), sound.storage == SoundStorage::Scrambled);
    const std::string bytes = ReadFile(Folder() / sound.fileName);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size excludes the 8 bytes of the "RIFF" tag and the size field itself.
    EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(bytes, 16, 4), 16u);
    EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(LittleEndian(bytes, 22, 2), 1u);  // mono
    EXPECT_EQ(LittleEndian(bytes, 24, 4), static_cast<std::uint32_t>(sound.clip.sampleRate));
    // 16 bits per sample means the data chunk is two bytes per sample, and nothing may follow it.
    EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(LittleEndian(bytes, 40, 4), sound.clip.samples.size() * 2);
    ASSERT_EQ(bytes.size(), 44 + sound.clip.samples.size() * 2);
    std::vector<std::uint8_t> data(bytes.begin() + 44, bytes.end());
    // Scrambled data is unscrambled in place before the samples are compared.
    if (sound.storage == SoundStorage::Scrambled) UnscrambleSound(data);
    for (std::size_t i = 0; i < sound.clip.samples.size(); ++i) {
      // Samples are little-endian; the int16 cast restores the sign, e.g. bytes 0xFF 0xFF read as
      // -1.
      ASSERT_EQ(static_cast<std::int16_t>(data[2 * i] | data[2 * i + 1] << 8),
                sound.clip.samples[i])
          << "sample " << i;
    }
  }
  // Each kind of sound file the program reads is there.
  EXPECT_EQ(storages.size(), 3u);
}

TEST_F(DefaultCharacterTest, TheScriptNamesWhatTheSceneHas) {
  const MessageScript& script = Character().script;
  const CharacterModel& model = Character().model;
  IconvCodePages codePages;
  std::set<std::string> names;
  for (const ScriptSequence& sequence : script.sequences) {
    SCOPED_TRACE(sequence.name);
    names.insert(sequence.name);
    EXPECT_GE(sequence.start, Character().scene.firstFrame);
    EXPECT_LE(sequence.end, Character().scene.lastFrame);
    EXPECT_LT(sequence.start, sequence.end);
    // pick names a mesh, and that mesh's pickingName must be an action's name.
    if (!sequence.pick.empty()) {
      // A click on the region starts the region's action, and the sequence replaces its range.
      const std::int32_t region = model.FindMesh(sequence.pick);
      ASSERT_GE(region, 0);
      const std::string& action = model.meshes[static_cast<std::size_t>(region)]->pickingName;
      EXPECT_TRUE(std::any_of(Character().actions.begin(), Character().actions.end(),
                              [&](const ActionRecord& a) { return a.name == action; }));
    }
    for (const ScriptEntry& entry : sequence.entries) {
      // The program shows the texts in Shift-JIS.
      EXPECT_TRUE(ShiftJisFromUtf8(Utf8Bytes(entry.text), codePages).has_value());
      for (const std::u8string& choice : entry.choices) {
        EXPECT_TRUE(ShiftJisFromUtf8(Utf8Bytes(choice), codePages).has_value());
      }
    }
  }
  std::size_t carryOn = 0;
  for (const std::string& choice : script.randomChoices) {
    // An empty choice counts as carrying on; any other must name a sequence. The names were all
    // gathered in the loop above, so order does not matter.
    if (choice.empty()) {
      ++carryOn;
    } else {
      EXPECT_TRUE(names.contains(choice)) << choice;
    }
  }
  // Mostly the character carries on with its own actions.
  EXPECT_GT(carryOn, script.randomChoices.size() / 2);
  // The script file on disk must be exactly what WriteMessageScript produces.
  EXPECT_EQ(ReadFile(Folder() / kScriptFileName), WriteMessageScript(script));
}

TEST_F(DefaultCharacterTest, IsTheSameByteForByteEveryTime) {
  // The second build is written inside the first folder, so the loop skips that subfolder by path.
  const std::filesystem::path again = Folder() / "again";
  ASSERT_EQ(WriteCharacterFolder(*BuildDefaultCharacter(), again), "");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    if (entry.path() == again) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(again / entry.path().filename()));
    ++files;
  }
  // The counts must match too, so the second build can have no extra files.
  EXPECT_EQ(files, std::distance(std::filesystem::directory_iterator(again),
                                 std::filesystem::directory_iterator()));
}

}  // namespace
