// Writing a character folder in one piece: the files go into a new folder beside the target,
// which then takes the target's place, so that a failure at any point leaves an existing
// character as it was. Files of the old folder that the new one lacks (sounds the user added,
// say) are carried over; a folder that holds no character is never replaced.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Fills a staging folder; returns empty on success, otherwise why it failed.
using FolderFiller = std::function<std::string(const std::filesystem::path& staging)>;

// Empty on success, otherwise one line saying why the target was left as it was.
std::string ReplaceFolder(const std::filesystem::path& target, const FolderFiller& fill);
