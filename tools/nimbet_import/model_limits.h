// How much of a model file the importer reads at most: every count a file gives is checked against
// these before anything is allocated for it. Shared by the model reader (model_file.h) and the
// checks and conversions it runs.
#pragma once

#include <cstdint>

struct ModelLimits {
  std::uint64_t maxFileBytes = 512ull << 20;
  std::uint32_t maxNodes = 10000;
  std::uint32_t maxNodeDepth = 512;  // levels of the node tree, which readers walk recursively
  std::uint32_t maxVerticesPerMesh = 2'000'000;
  std::uint64_t maxVertices = 8'000'000;  // all meshes together, morph targets included
  std::uint32_t maxClips = 500;
  std::uint64_t maxKeys = 20'000'000;     // all clips together
  std::uint32_t maxImageSide = 16384;
  std::uint64_t maxImageBytes = 256ull << 20;
};
