// Everything a scene reader run fills, owned in one place, and a way to run the reader on a text
// written to a temporary file.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/action_table.h"
#include "scene/character_model.h"
#include "scene/scene_reader.h"
#include "viewer/scene_options.h"
#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"

struct SceneFixture {
  CharacterModel model;
  ActionTable actions;
  BehaviourSettings behaviour;
  SceneOptions options;
  ScreenInfo screen;
  ViewerSettings settings;
  std::array<float, 3> viewTranslation{0.0f, 0.0f, -200.0f};
  std::string feedUrl;
  std::string pendingMessage;
  std::int32_t pendingMessageSeconds = 0;
  std::vector<std::string> soundList;
  std::vector<std::int32_t> progress;
  bool loading = true;
  std::vector<std::string> messageErrors;

  SceneTarget Target() {
    return SceneTarget{model, actions, behaviour, options, screen, settings, viewTranslation,
                       feedUrl, pendingMessage, pendingMessageSeconds, soundList,
                       [this](std::int32_t percent) { progress.push_back(percent); },
                       [this](bool value) { loading = value; },
                       [this](const std::string& text) { messageErrors.push_back(text); }};
  }

  // Writes the bytes to a file of that name in a fresh folder and reads it.
  bool Load(const std::string& bytes, const std::string& fileName = "scene.txt") {
    const std::filesystem::path path = Folder() / fileName;
    std::ofstream(path, std::ios::binary) << bytes;
    SceneTarget target = Target();
    return LoadScene(path.string(), target);
  }

  std::filesystem::path Folder() {
    if (folder_.empty()) {
      const auto* test = testing::UnitTest::GetInstance()->current_test_info();
      folder_ = std::filesystem::temp_directory_path() / "nimbet-scene-tests" /
                (std::string(test->test_suite_name()) + "." + test->name());
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
    }
    return folder_;
  }

 private:
  std::filesystem::path folder_;
};
