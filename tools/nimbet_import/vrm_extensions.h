// The VRM extensions of a GLB file's JSON chunk: VRM 0.x ("VRM") and 1.0 ("VRMC_vrm") humanoid
// bone maps and expressions (blend-shape groups), and the outline widths of MToon materials.
// Indices are the glTF file's own (nodes, meshes, materials); the names beside them let the model
// reader match them with what it read. The bytes come from anyone: a malformed chunk is an error,
// entries that make no sense are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/nimbet_import/source_model.h"

struct VrmBone {
  HumanBone bone = HumanBone::Hips;
  std::int32_t node = -1;  // glTF node index
};

struct VrmMorphBind {
  std::int32_t mesh = -1;   // glTF mesh index (a 1.0 file's node is resolved to its mesh)
  std::int32_t morph = -1;  // morph target index in that mesh
  double weight = 1.0;      // 0 to 1 (0.x files store 0 to 100)
};

struct VrmExpression {
  Expression expression = Expression::Blink;
  std::vector<VrmMorphBind> binds;
};

struct VrmExtensions {
  int majorVersion = 0;  // 0 for VRM 0.x, 1 for VRM 1.0
  std::string title;
  std::vector<VrmBone> bones;
  std::vector<VrmExpression> expressions;  // presets only, each at most once
  // Per glTF material index: the MToon outline width in metres, 0 for none.
  std::vector<double> outlineWidths;
  // The glTF file's names by index, "" where unnamed.
  std::vector<std::string> nodeNames;
  std::vector<std::string> meshNames;
  std::vector<std::string> materialNames;
};

struct VrmReadResult {
  std::optional<VrmExtensions> vrm;  // empty for a GLB without VRM extensions
  std::string error;                 // empty unless the GLB or its JSON is malformed
};

// True when the bytes begin like a binary glTF file (magic "glTF", version 2).
bool LooksLikeGlb(std::span<const std::uint8_t> bytes);

VrmReadResult ReadVrmExtensions(std::span<const std::uint8_t> glb);
