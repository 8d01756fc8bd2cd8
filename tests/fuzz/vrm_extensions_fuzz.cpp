// Feeds arbitrary bytes to the VRM extension reader and checks what any reading promises: an
// error of one line or a reading, never both; every index pointing into the lists read beside it;
// each bone and expression at most once; weights from 0 to 1 and outline widths finite, one per
// material.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "tools/nimbet_import/vrm_extensions.h"

namespace {

bool Within(std::int32_t index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count;
}

bool KeepsItsPromises(const VrmExtensions& vrm) {
  bool boneSeen[static_cast<std::size_t>(HumanBone::Count)] = {};
  for (const VrmBone& bone : vrm.bones) {
    bool& seen = boneSeen[static_cast<std::size_t>(bone.bone)];
    if (seen || !Within(bone.node, vrm.nodeNames.size())) return false;
    seen = true;
  }
  bool expressionSeen[static_cast<std::size_t>(Expression::Count)] = {};
  for (const VrmExpression& expression : vrm.expressions) {
    bool& seen = expressionSeen[static_cast<std::size_t>(expression.expression)];
    if (seen || expression.binds.empty()) return false;
    seen = true;
    for (const VrmMorphBind& bind : expression.binds) {
      if (!Within(bind.mesh, vrm.meshNames.size()) || bind.morph < 0 ||
          !(bind.weight >= 0.0 && bind.weight <= 1.0)) {
        return false;
      }
    }
  }
  if (vrm.outlineWidths.size() != vrm.materialNames.size()) return false;
  for (const double width : vrm.outlineWidths) {
    if (!std::isfinite(width) || width < 0.0) return false;
  }
  return vrm.majorVersion == 0 || vrm.majorVersion == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const VrmReadResult read = ReadVrmExtensions(std::span<const std::uint8_t>(bytes, size));
  if (!read.error.empty() && (read.vrm || read.error.find('\n') != std::string::npos)) {
    __builtin_trap();
  }
  if (read.vrm && !KeepsItsPromises(*read.vrm)) __builtin_trap();
  return 0;
}
