/*
 * Writes a character folder as a whole and swaps it into place. ReplaceFolder first refuses a
 * target that is not a folder, or a non-empty folder without the scene file. It then makes the
 * parent, creates a staging folder beside the target and lets the filler write into it. Next it
 * copies over what the old target has and staging lacks, and finally Swap renames staging into
 * place. After any failure the staging folder is removed and the target is left as it was.
 */
#include "tools/nimbet_import/folder_replacement.h"

#include <random>
#include <system_error>

#include "tools/make_character/character_package.h"
#include "tools/nimbet_import/import_arguments.h"
#include "tools/nimbet_import/model_folder_files.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder beside the target, named after it; empty when none could be made.
fs::path MakeSiblingFolder(const fs::path& target, const std::string& purpose) {
  // Up to 16 tries with a random suffix below one million, e.g. "out/char" and "importing" give
  // "out/char.importing-123456". create_directory returns false for a name that exists, so an
  // existing folder is never taken.
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = target;
    candidate += Utf8Path("." + purpose + "-" + std::to_string(entropy() % 1000000));
    std::error_code failure;
    if (fs::create_directory(candidate, failure)) return candidate;
  }
  return {};
}

// Finds a free name by making the folder and removing it again, so Swap can rename the old target
// to a path that does not exist yet.
fs::path SiblingName(const fs::path& target, const std::string& purpose) {
  const fs::path made = MakeSiblingFolder(target, purpose);
  if (!made.empty()) fs::remove(made);
  return made;
}

bool IsEmptyFolder(const fs::path& folder) {
  std::error_code failure;
  // A folder that cannot be read counts as not empty.
  return fs::is_empty(folder, failure) && !failure;
}

std::string RefusalToReplace(const fs::path& target) {
  std::error_code failure;
  // A missing target needs no check; it will be made.
  if (!fs::exists(target, failure)) return {};
  if (!fs::is_directory(target, failure)) return PathText(target) + ": exists and is not a folder";
  // An empty folder, or one holding the scene file, may be replaced.
  if (!IsEmptyFolder(target) && !fs::exists(target / kSceneFileName, failure)) {
    return PathText(target) + ": a folder that holds no character, left as it is (choose another "
                              "folder with -o)";
  }
  return {};
}

// What the old folder has and the new one does not.
std::string CarryOver(const fs::path& from, const fs::path& to) {
  std::error_code failure;
  // Only the top-level entries are compared. A name staging already has keeps the new file, while
  // anything else is copied whole, subfolders included.
  for (const fs::directory_entry& entry : fs::directory_iterator(from, failure)) {
    const fs::path destination = to / entry.path().filename();
    if (fs::exists(destination, failure)) continue;
    fs::copy(entry.path(), destination, fs::copy_options::recursive, failure);
    if (failure) return PathText(entry.path()) + ": cannot be kept: " + failure.message();
  }
  // Reports a failure of the directory listing itself, e.g. when `from` cannot be opened.
  if (failure) return PathText(from) + ": " + failure.message();
  return {};
}

std::string Swap(const fs::path& staging, const fs::path& target) {
  std::error_code failure;
  // With no old folder, one rename puts staging in place.
  if (!fs::exists(target, failure)) {
    fs::rename(staging, target, failure);
    return failure ? PathText(target) + ": cannot be made: " + failure.message() : std::string();
  }
  const fs::path old = SiblingName(target, "replaced");
  if (old.empty()) return PathText(target) + ": no room beside it for the old folder";
  // The old target is moved aside first; if this fails, nothing has changed yet.
  fs::rename(target, old, failure);
  if (failure) {
    return PathText(target) + ": cannot be replaced (is the character running?): " +
           failure.message();
  }
  // If staging cannot take the target's place, the old folder is renamed back so the character
  // stays as it was.
  fs::rename(staging, target, failure);
  if (failure) {
    std::error_code ignored;
    fs::rename(old, target, ignored);
    return PathText(target) + ": cannot be replaced: " + failure.message();
  }
  // A failure to delete the old folder still counts as success, since the new one is already in
  // place.
  fs::remove_all(old, failure);  // what is left of it harms nothing
  return {};
}

}  // namespace

std::string ReplaceFolder(const fs::path& target, const FolderFiller& fill) {
  if (std::string refusal = RefusalToReplace(target); !refusal.empty()) return refusal;
  std::error_code failure;
  // A bare name such as "char" has no parent path, so its staging folder goes in the current
  // directory.
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::create_directories(parent, failure);
  if (failure) return PathText(parent) + ": " + failure.message();

  const fs::path staging = MakeSiblingFolder(target, "importing");
  if (staging.empty()) return PathText(parent) + ": no folder can be made there";
  std::string error = fill(staging);
  // Carry over runs only after the filler succeeded, and reads from the target, which is still
  // untouched.
  if (error.empty() && fs::exists(target, failure)) error = CarryOver(target, staging);
  if (error.empty()) error = Swap(staging, target);
  // On success Swap has already moved staging away, so only a failed run removes it.
  if (!error.empty()) fs::remove_all(staging, failure);
  return error;
}
