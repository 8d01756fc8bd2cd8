// The files assimp opens while it reads a model: the model itself, served from the bytes already
// read and checked (whatever name the caller gives it, so a ".vrm" file reads as the ".glb" it
// is), and the files the model names (a .gltf's buffers, an .obj's material library), read from
// the model's folder only and together within a byte budget, so that a file naming the same
// large buffer a thousand times cannot make the import read it a thousand times.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <span>
#include <string>
#include <vector>

#include <assimp/IOSystem.hpp>

class ModelIOSystem final : public Assimp::IOSystem {
 public:
  // `model` must outlive the importer this is handed to; `folder` empty serves no other file.
  ModelIOSystem(std::span<const std::uint8_t> model, std::string modelName,
                std::filesystem::path folder, std::uint64_t budget);

  bool Exists(const char* file) const override;
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char* file, const char* mode) override;
  void Close(Assimp::IOStream* stream) override;

 private:
  std::span<const std::uint8_t> model_;
  std::string modelName_;
  std::filesystem::path folder_;
  std::uint64_t budgetLeft_;
  // The other files read so far: assimp's streams point into them until the importer goes.
  std::list<std::vector<std::uint8_t>> files_;
};
