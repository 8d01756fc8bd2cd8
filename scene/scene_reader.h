// Reading the character's scene file at start-up into the model and the viewer's state.
#pragma once

#include <string>
#include <vector>

#include "scene/scene_target.h"

// Reads the scene file and, after it, its message files. False, with a line on standard error,
// when the file cannot be opened; the loading flag is cleared either way.
bool LoadScene(const std::string& path, SceneTarget& target);

// The same on a file's bytes already in memory; the path decides the stored form and names the
// message file read after the scene.
void ReadSceneData(std::vector<char> data, const std::string& path, SceneTarget& target);

// The message file companion of a scene (or any other): false when it cannot be opened.
bool ReadMessageFile(const std::string& path, SceneTarget& target);
// The same on the file's text, its line ends already CR LF → LF.
void ReadMessageText(const std::string& content, SceneTarget& target);
