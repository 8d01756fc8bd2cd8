/*
 * Serves assimp's file requests during one model import. The model's own name maps to the caller's
 * in-memory bytes; any other name is resolved inside the folder and read within what is left of
 * the byte budget. Requests to write or append are refused. Bytes read for other files stay in
 * files_ for this object's lifetime because each stream only points into them, so Close deletes
 * just the stream.
 */
#include "tools/nimbet_import/model_io_system.h"

#include <cstring>
#include <optional>
#include <system_error>

#include <assimp/MemoryIOWrapper.h>

#include "tools/nimbet_import/model_folder_files.h"

namespace fs = std::filesystem;

namespace {

// A stream over bytes that outlive it. Empty bytes may have no address, which assimp's stream
// would still copy from (nothing, but from a null pointer): they get one.
Assimp::IOStream* StreamOver(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kNoBytes[1] = {0};
  return new Assimp::MemoryIOStream(bytes.empty() ? kNoBytes : bytes.data(), bytes.size());
}

}  // namespace

ModelIOSystem::ModelIOSystem(std::span<const std::uint8_t> model, std::string modelName,
                             fs::path folder, std::uint64_t budget)
    : model_(model),
      modelName_(std::move(modelName)),
      folder_(std::move(folder)),
      budgetLeft_(budget) {}

bool ModelIOSystem::Exists(const char* file) const {
  // The exact model name wins before the folder is consulted, so a same-named file in the folder
  // is never read.
  if (modelName_ == file) return true;
  const std::optional<fs::path> path = PathInFolder(folder_, file);
  // The error_code overload makes a failed status check yield false instead of throwing.
  std::error_code error;
  return path && fs::is_regular_file(*path, error);
}

Assimp::IOStream* ModelIOSystem::Open(const char* file, const char* mode) {
  if (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr) return nullptr;
  if (modelName_ == file) return StreamOver(model_);
  const std::optional<fs::path> path = PathInFolder(folder_, file);
  if (!path) return nullptr;
  // The remaining budget is the bound for this read; a non-empty error turns the open into
  // nullptr, and only a successful read is charged.
  FileBytes read = ReadBoundedFile(*path, budgetLeft_);
  if (!read.error.empty()) return nullptr;
  budgetLeft_ -= read.bytes.size();
  // A list never moves its existing elements on emplace_back, so streams opened earlier keep
  // pointing at valid bytes.
  const std::vector<std::uint8_t>& bytes = files_.emplace_back(std::move(read.bytes));
  return StreamOver(bytes);
}

void ModelIOSystem::Close(Assimp::IOStream* stream) { delete stream; }
